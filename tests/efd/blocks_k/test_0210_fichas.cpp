// The compositions of 0210 from technical sheets that consume component sheets: a line that
// stands for a component sheet is replaced by that sheet's inputs, quantities multiplied through
// at every depth, lines of kind "G" left out with what they point to, each quantity per unit of
// the product; 0200 lists every item a 0210 line names and none that only the sheets hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "fabrica.h"

namespace {

using namespace efdtest;
using Conjunto = std::set<std::string>;

// A bakery's loaf (UN, 0.5 kg net) made of a dough (component sheet 10, itself taking a premix of
// sheet 20), a paper bag, flour for dusting, a filling that is a product in process with a sheet of
// its own, and the oven's gas (kind "G"). The dough's sheet also lists firewood of kind "G".
struct Padaria {
    Fabrica p;
    Fabrica::Item pao = p.Produto("PAO", 0, "UN");
    Fabrica::Item recheio = p.Produto("RECHEIO", 0, "KG", "", "03");
    Fabrica::Item massa = p.Material("Massa de pao", "03");
    Fabrica::Item premistura = p.Material("Pre-mistura", "03");
    Fabrica::Item farinha = p.Material("Farinha de trigo");
    Fabrica::Item fermento = p.Material("Fermento");
    Fabrica::Item sal = p.Material("Sal");
    Fabrica::Item acucar = p.Material("Acucar");
    Fabrica::Item saco = p.Material("Saco de papel", "02", "UN");
    Fabrica::Item chocolate = p.Material("Chocolate");
    Fabrica::Item gas = p.Material("Gas GLP", "07");
    Fabrica::Item lenha = p.Material("Lenha", "07");
    int linha = 0;

    Padaria() {
        p.Sql("UPDATE OBRIX_VEN.PRODUTO SET PESO = 0.5 WHERE SEQUENCIAL_PRODUTO = :s", {{"s", pao.produto}});
        p.Insere("OBRIX_PCP.FICHA_TECNICA", {{"ID_FICHA_TECNICA", 10}, {"DESCRICAO", "Massa"}});
        p.Insere("OBRIX_PCP.FICHA_TECNICA", {{"ID_FICHA_TECNICA", 20}, {"DESCRICAO", "Pre-mistura"}});
        DoProduto(pao, massa, 0.55, 10);
        DoProduto(pao, saco, 1);
        DoProduto(pao, farinha, 0.01);
        DoProduto(pao, recheio, 0.1);
        DoProduto(pao, gas, 0.1, {}, "G");
        DaFicha(10, farinha, 0.6);
        DaFicha(10, fermento, 0.02);
        DaFicha(10, premistura, 0.05, 20);
        DaFicha(10, lenha, 0.3, {}, "G");
        DaFicha(20, sal, 0.4);
        DaFicha(20, acucar, 0.6);
        DoProduto(recheio, chocolate, 0.8);
        // The month's batch of 100 loaves (K230), so that 0200 lists the loaf.
        p.Ordem(601, Dia(4), Dia(12));
        p.Lote(1, 601, pao, Dia(5), 100);
    }
    // A line of a product's sheet (SEQUENCIAL_PRODUTO) or of a component sheet (ID_FICHA_TECNICA).
    void Linha(const char* dono, platform::Variant valor, const Fabrica::Item& insumo, double quantidade,
               platform::Variant componente, platform::Variant tipo) {
        p.Insere("OBRIX_PCP.FICHA_TECNICA_ITEM", {{"ID_FICHA_TECNICA_ITEM", ++linha},
                                                  {dono, valor},
                                                  {"CODIGO_MATERIAL", insumo.material},
                                                  {"QUANTIDADE", quantidade},
                                                  {"ID_FICHA_TECNICA_COMPONENTE", componente},
                                                  {"TIPO", tipo}});
    }
    void DoProduto(const Fabrica::Item& produto, const Fabrica::Item& insumo, double quantidade,
                   platform::Variant componente = {}, platform::Variant tipo = {}) {
        Linha("SEQUENCIAL_PRODUTO", produto.produto, insumo, quantidade, componente, tipo);
    }
    void DaFicha(int ficha, const Fabrica::Item& insumo, double quantidade, platform::Variant componente = {},
                 platform::Variant tipo = {}) {
        Linha("ID_FICHA_TECNICA", ficha, insumo, quantidade, componente, tipo);
    }
    ArquivoEFD Gera(const std::string& codigo) {
        TempDir dir;
        efdtest::Gera(p.f.connection(), Opcoes(p.empresa, p.apuracao, (dir / "efd.txt").string()),
                      efd::PerfilEFD(codigo));
        ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", codigo);
        EXPECT_EQ(VerificaArquivoEFD(a, codigo), std::vector<std::string>{});
        return a;
    }
};

// The lines of a 0200 item's compositions, as the file holds them right under it.
std::vector<std::string> ComposicaoDe(const ArquivoEFD& a, const std::string& item) {
    std::vector<std::string> v;
    const std::vector<std::string> texto = a.Texto();
    bool dentro = false;
    for (const std::string& l : texto) {
        if (l.rfind("|0200|", 0) == 0)
            dentro = l.rfind("|0200|" + item + "|", 0) == 0;
        else if (dentro && l.rfind("|0210|", 0) == 0)
            v.push_back(l);
        else if (dentro && l.rfind("|0205|", 0) != 0)
            dentro = false;
    }
    return v;
}

TEST(Efd0210Fichas, ComponentSheetsAreExpandedAndKindGIsLeftOutInEachCodeThatWrites0210) {
    // By hand, per loaf (the loaf is kept in UN, the inputs in KG but the bag: KG quantities over
    // its 0.5 kg): flour 0.01 + 0.55 x 0.6 = 0.34 -> 0.68; yeast 0.55 x 0.02 = 0.011 -> 0.022;
    // salt 0.55 x 0.05 x 0.4 = 0.011 -> 0.022; sugar 0.55 x 0.05 x 0.6 = 0.0165 -> 0.033;
    // filling 0.1 -> 0.2; bag 1 UN -> 1. The filling's own sheet: chocolate 0.8 kg per kg.
    struct Caso {
        const char* codigo;
        bool escreve0210;
    };
    const Caso casos[] = {{"010", true}, {"011", true}, {"012", true},  {"013", true},
                          {"014", true}, {"015", true}, {"016", false}, {"018", false}};
    Padaria d;
    std::vector<std::string> doPao = {
        "|0210|" + d.farinha.codigo + "|0,680000|0,0000|", "|0210|" + d.fermento.codigo + "|0,022000|0,0000|",
        "|0210|" + d.sal.codigo + "|0,022000|0,0000|",     "|0210|" + d.acucar.codigo + "|0,033000|0,0000|",
        "|0210|" + d.saco.codigo + "|1,000000|0,0000|",    "|0210|RECHEIO|0,200000|0,0000|",
    };
    std::sort(doPao.begin(), doPao.end());
    const std::vector<std::string> doRecheio = {"|0210|" + d.chocolate.codigo + "|0,800000|0,0000|"};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        const ArquivoEFD a = d.Gera(c.codigo);
        const auto itens = a.Valores("0200", std::size_t{1});
        const Conjunto listados(itens.begin(), itens.end());
        ASSERT_EQ(listados.count("PAO"), 1u);
        std::vector<std::string> doProduto = ComposicaoDe(a, "PAO");
        std::sort(doProduto.begin(), doProduto.end());
        EXPECT_EQ(doProduto, c.escreve0210 ? doPao : std::vector<std::string>{});
        EXPECT_EQ(ComposicaoDe(a, "RECHEIO"), c.escreve0210 ? doRecheio : std::vector<std::string>{});
        EXPECT_EQ(a.Registros("0210").size(), c.escreve0210 ? 7u : 0u);
        // 0200: every item a 0210 line names, and neither the intermediates the sheets expand nor
        // the lines of kind "G" (nothing else names them).
        const auto nomeados = a.Valores("0210", std::size_t{1});
        for (const std::string& comp : nomeados)
            EXPECT_EQ(listados.count(comp), 1u) << comp;
        const Conjunto dosComponentes(nomeados.begin(), nomeados.end());
        Conjunto semComponentes;
        for (const std::string& i : listados)
            if (!dosComponentes.count(i)) semComponentes.insert(i);
        // The loaf (K230) and the plant's own stock (its packaging, K200) are what block K names.
        EXPECT_EQ(semComponentes.size(), 2u);
        EXPECT_EQ(semComponentes.count("PAO"), 1u);
        for (const Fabrica::Item* fora : {&d.massa, &d.premistura, &d.gas, &d.lenha})
            EXPECT_EQ(listados.count(fora->codigo), 0u) << fora->codigo;
        EXPECT_EQ(dosComponentes.size(), c.escreve0210 ? 7u : 0u);
    }
}

// A component sheet that consumes itself (directly, or through another sheet) is not expanded
// again: the run ends, and the inputs met on the way down are written once.
TEST(Efd0210Fichas, ASheetThatConsumesItselfIsExpandedOnce) {
    Padaria d;
    // The premix's sheet now also takes 0.1 of the dough's sheet, which takes the premix's.
    d.DaFicha(20, d.massa, 0.1, 10);
    const ArquivoEFD a = d.Gera("015");
    const auto comps = ComposicaoDe(a, "PAO");
    ASSERT_EQ(comps.size(), 6u);
    EXPECT_NE(std::find(comps.begin(), comps.end(), "|0210|" + d.sal.codigo + "|0,022000|0,0000|"),
              comps.end());
    EXPECT_NE(std::find(comps.begin(), comps.end(), "|0210|" + d.farinha.codigo + "|0,680000|0,0000|"),
              comps.end());
}

// A line whose quantity is missing or zero gives no 0210 line (QTD_COMP above zero), and its
// input is not listed in 0200 for it.
TEST(Efd0210Fichas, AnInputWithoutQuantityIsNoComponent) {
    Padaria d;
    const Fabrica::Item oleo = d.p.Material("Oleo de soja");
    d.DoProduto(d.pao, oleo, 0);
    const ArquivoEFD a = d.Gera("014");
    EXPECT_EQ(ComposicaoDe(a, "PAO").size(), 6u);
    const auto itens = a.Valores("0200", std::size_t{1});
    EXPECT_EQ(std::count(itens.begin(), itens.end(), oleo.codigo), 0);
}

} // namespace
