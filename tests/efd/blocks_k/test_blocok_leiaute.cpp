// Block K of layout "018" in each layout K010 declares: the complete one writes every record of
// the demo month, the simplified one its production without what it consumed, the layout of stock
// balances only the balances; block 9 counts and block 0 lists only what each one writes. The
// codes before K010 have no simplified layout: one value of BLOCO_K_COMPLETO, read alike by 0000,
// 0210 and the block, gives the complete block (0 or empty) or the balances (any other).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "fabrica.h"

namespace {

using namespace efdtest;
using Conjunto = std::set<std::string>;

// The fields of each record of the block that name an item (0200).
const std::map<std::string, std::vector<std::size_t>> kCamposItem = {
    {"K200", {2}}, {"K220", {2, 3}}, {"K230", {4}}, {"K235", {2}}, {"K250", {2}}, {"K255", {2}},
    {"K260", {2}}, {"K265", {1}},    {"K291", {1}}, {"K292", {1}}, {"K301", {1}}, {"K302", {1}}};

Conjunto RegistrosK(const ArquivoEFD& a) {
    Conjunto v;
    for (const auto& l : a.Linhas)
        if (l.Reg()[0] == 'K') v.insert(l.Reg());
    return v;
}

// The items the lines of the given records name.
Conjunto ItensDe(const ArquivoEFD& a, const Conjunto& regs) {
    Conjunto v;
    for (const auto& l : a.Linhas)
        if (regs.count(l.Reg()) && kCamposItem.count(l.Reg()))
            for (std::size_t campo : kCamposItem.at(l.Reg()))
                if (!l.Campo(campo).empty()) v.insert(l.Campo(campo));
    return v;
}

Conjunto Uniao(std::initializer_list<Conjunto> partes) {
    Conjunto v;
    for (const Conjunto& p : partes)
        v.insert(p.begin(), p.end());
    return v;
}

TEST(EfdBlocoK_Leiaute, EachLayoutWritesCountsAndListsItsShareOfTheBlock) {
    MesDemo demo;
    // The demo month has reclassifications, third-party industrialisation, reprocessing and
    // joint production of its own (own production orders and joint industrialisation by third
    // parties in the simplified layout are shown by the fixtures of their records).
    const Conjunto quadro = {"K001", "K010", "K100", "K200", "K990"};
    const Conjunto producao = {"K220", "K250", "K290", "K291"};
    const Conjunto consumo = {"K255", "K260", "K265", "K292"};
    struct Caso {
        int completo; // the assessment's BLOCO_K_COMPLETO
        std::string k010;
        Conjunto registros;
    };
    const Caso casos[] = {
        {0, "1", Uniao({quadro, producao, consumo})}, {2, "0", Uniao({quadro, producao})}, {1, "2", quadro}};
    std::map<std::string, ArquivoEFD> arquivos;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.k010);
        platform::db::Params p;
        p.set("completo", caso.completo);
        p.set("id", demo.apuracao);
        demo.c->execute(
            "UPDATE OBRIX_FIS.APURACAO_ICMS SET BLOCO_K_COMPLETO = :completo WHERE ID_APURACAO_ICMS = :id",
            p);
        const ArquivoEFD a = demo.Gera();
        EXPECT_EQ(a.Valores("K010", 1), std::vector<std::string>{caso.k010});
        EXPECT_EQ(RegistrosK(a), caso.registros);
        // Block 9 counts each record written, and none the layout leaves out.
        Conjunto contados;
        for (const auto& l : a.Registros("9900"))
            if (l.Campo(1)[0] == 'K') {
                contados.insert(l.Campo(1));
                EXPECT_EQ(l.Campo(2), std::to_string(a.Registros(l.Campo(1)).size())) << l.Campo(1);
            }
        EXPECT_EQ(contados, caso.registros);
        // Block 0 lists every item the block names.
        const auto lista = a.Valores("0200", 1);
        for (const std::string& item : ItensDe(a, caso.registros))
            EXPECT_TRUE(std::find(lista.begin(), lista.end(), item) != lista.end()) << item;
        arquivos.emplace(caso.k010, a);
    }
    // What the complete file lists beyond the simplified one is what its consumption named: the
    // collection pass walks what the layout writes.
    const auto lista = [&](const std::string& k010) {
        const auto v = arquivos.at(k010).Valores("0200", 1);
        return Conjunto(v.begin(), v.end());
    };
    const Conjunto completo = lista("1"), simplificado = lista("0"), restrito = lista("2");
    Conjunto soConsumo;
    std::set_difference(completo.begin(), completo.end(), simplificado.begin(), simplificado.end(),
                        std::inserter(soConsumo, soConsumo.end()));
    const Conjunto consumidos = ItensDe(arquivos.at("1"), consumo);
    for (const std::string& item : soConsumo)
        EXPECT_TRUE(consumidos.count(item)) << item;
    EXPECT_TRUE(std::includes(simplificado.begin(), simplificado.end(), restrito.begin(), restrito.end()));
    EXPECT_LT(restrito.size(), simplificado.size());
}

// The codes without K010 ("014" to "016": no simplified layout before 2023) read the assessment's
// BLOCO_K_COMPLETO as 0000 does, empty as 0: 0 or empty writes the production with what it
// consumed, any other value (1, or the 2 that means the simplified layout from 2023) stops after
// K200; 0210 ("014", "015") and the items block 0 lists follow the same value. "018" keeps the rule
// of K010 (empty: the balances; 2: the simplified layout).
TEST(EfdBlocoK_Leiaute, OneValueOfTheSwitchPerCode) {
    struct Caso {
        std::string codigo;
        platform::Variant completo; // the assessment's BLOCO_K_COMPLETO
        bool producao;              // K230 written
        bool consumo;               // K235 written, the salt in 0200
        std::string k010;           // empty: no K010 line
    };
    const platform::Variant vazio;
    const Caso casos[] = {
        {"014", vazio, true, true, ""},    {"014", 0, true, true, ""},     {"014", 1, false, false, ""},
        {"014", 2, false, false, ""},      {"015", vazio, true, true, ""}, {"015", 2, false, false, ""},
        {"016", vazio, true, true, ""},    {"016", 0, true, true, ""},     {"016", 2, false, false, ""},
        {"018", vazio, false, false, "2"}, {"018", 0, true, true, "1"},    {"018", 2, true, false, "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo + " BLOCO_K_COMPLETO " +
                     (c.completo.isNull() ? "vazio" : c.completo.asString()));
        Fabrica p;
        const Fabrica::Item carne = p.Produto("CARNE");
        const Fabrica::Item sal = p.Material("Sal");
        // Beef by its sheet of 0.02 kg of salt per kg: order 601 made 100 kg and was served 2 kg.
        p.Insere("OBRIX_PCP.FICHA_TECNICA_ITEM", {{"ID_FICHA_TECNICA_ITEM", 1},
                                                  {"SEQUENCIAL_PRODUTO", carne.produto},
                                                  {"CODIGO_MATERIAL", sal.material},
                                                  {"QUANTIDADE", 0.02}});
        p.Ordem(601, Dia(4), Dia(12));
        p.Lote(1, 601, carne, Dia(5), 100);
        p.Requisicao(1, 601, sal, Dia(6), 2);
        p.Sql("UPDATE OBRIX_FIS.APURACAO_ICMS SET BLOCO_K_COMPLETO = :c", {{"c", c.completo}});
        TempDir dir;
        Gera(p.f.connection(), Opcoes(p.empresa, p.apuracao, (dir / "efd.txt").string()),
             efd::PerfilEFD(c.codigo));
        const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", c.codigo);
        EXPECT_EQ(VerificaArquivoEFD(a, c.codigo), std::vector<std::string>{});
        Conjunto esperados = {"K001", "K100", "K200", "K990"};
        if (!c.k010.empty()) esperados.insert("K010");
        if (c.producao) esperados.insert("K230");
        if (c.consumo) esperados.insert("K235");
        EXPECT_EQ(RegistrosK(a), esperados);
        EXPECT_EQ(a.Valores("K010", 1),
                  c.k010.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.k010});
        const auto itens = a.Valores("0200", 1);
        EXPECT_EQ(std::find(itens.begin(), itens.end(), sal.codigo) != itens.end(), c.consumo);
        // 0210 where the code writes it, only with the production it describes.
        const bool com0210 = c.consumo && (c.codigo == "014" || c.codigo == "015");
        EXPECT_EQ(a.Registros("0210").size(), com0210 ? 1u : 0u);
        if (com0210) {
            EXPECT_EQ(Linhas(a, {"0210"}),
                      std::vector<std::string>{"|0210|" + sal.codigo + "|0,020000|0,0000|"});
        }
    }
}

} // namespace
