// Block G of layout "018" on the demo month: the forklift bought through the CIAP, its movement,
// the document through which it entered and its item, each named as block 0 lists it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "efd_fixture.h"
#include "erpdb/demo.h"
#include "erpdb/schema.h"

namespace {

using namespace efdtest;

TEST(EfdBlocoG_018, CiapOfTheDemoMonthWithItsEntryDocument) {
    auto c = BancoDemo({.documents = 200});
    const int empresa = erpdb::kDemoCompanies[0];
    const auto apuracao = ApuracaoDemo(*c, empresa);
    TempDir dir;
    Gera(*c, Opcoes(empresa, apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD a = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(a, "018"), std::vector<std::string>{});
    EXPECT_EQ(a.Registros("G001").at(0).Campo(1), "0");
    const auto g110 = a.Registros("G110");
    ASSERT_EQ(g110.size(), 1u);
    EXPECT_EQ(g110[0].Campo(1), "01112024");
    const auto g125 = a.Registros("G125");
    ASSERT_FALSE(g125.empty());
    // Every movement names an asset of 0300; the forklift bought in the month enters with "IM".
    for (const auto& l : g125) {
        const auto bens = a.Valores("0300", 1);
        EXPECT_NE(std::find(bens.begin(), bens.end(), l.Campo(1)), bens.end()) << l.Campo(1);
    }
    // The forklift of December 2023 in its twelfth installment, then the one bought in the month.
    ASSERT_EQ(g125.size(), 2u);
    EXPECT_EQ(g125[0].Campo(1), "IMB-000125");
    EXPECT_EQ(g125[0].Campo(3), "SI");
    EXPECT_EQ(g125[0].Campo(8), "012");
    EXPECT_EQ(g125[0].Campo(9), "354,38");
    EXPECT_EQ(g125[1].Campo(1), "IMB-000157");
    EXPECT_EQ(g125[1].Campo(3), "IM");
    EXPECT_EQ(g125[1].Campo(4), "23040,00");
    EXPECT_EQ(g125[1].Campo(8), "001");
    EXPECT_EQ(g125[1].Campo(9), "480,00");
    // The appropriated installment is the ratio of taxed sales over the installments.
    auto numero = [](std::string v) {
        std::replace(v.begin(), v.end(), ',', '.');
        return std::stod(v);
    };
    EXPECT_EQ(g110[0].Campo(4), "834,38"); // SOM_PARC
    EXPECT_NEAR(numero(g110[0].Campo(8)),
                std::round(numero(g110[0].Campo(4)) * numero(g110[0].Campo(7)) * 100) / 100, 0.001);
    EXPECT_LE(numero(g110[0].Campo(7)), 1.0);
    // Each asset's entry document and its item, as 0150 and 0200 list them.
    const auto g130 = a.Registros("G130");
    ASSERT_EQ(g130.size(), 2u);
    const auto participantes = a.Valores("0150", 1);
    for (const auto& l : g130)
        EXPECT_NE(std::find(participantes.begin(), participantes.end(), l.Campo(2)), participantes.end());
    const auto g140 = a.Registros("G140");
    ASSERT_EQ(g140.size(), 2u);
    const auto itens = a.Valores("0200", 1);
    for (const auto& l : g140)
        EXPECT_NE(std::find(itens.begin(), itens.end(), l.Campo(2)), itens.end());
    EXPECT_EQ(g140[1].Campo(5), "23040,00");
}

} // namespace
