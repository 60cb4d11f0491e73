// Block K of layout "018" in each layout K010 declares: the complete one writes every record of
// the demo month, the simplified one its production without what it consumed, the layout of stock
// balances only the balances; block 9 counts and block 0 lists only what each one writes.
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

} // namespace
