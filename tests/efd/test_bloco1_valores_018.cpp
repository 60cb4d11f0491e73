// Block 1 of layout "018": the values per municipality of the state's municipal-participation
// items (1400) with the items and units block 0 lists for them, and the bank credits of 1601 per
// agency, each agency listed in 0150 under its CNPJ's fourteen digits.
#include <gtest/gtest.h>

#include "bloco1_fixture.h"

namespace {

using namespace efdtest;

TEST(EfdBloco1Valores_018, MunicipalValueAddedPerDipamItemAndMunicipality) {
    Bloco1 e;
    ValorAdicionado v(e);
    v.Mes();
    const ArquivoEFD a = e.Gera();
    const std::string leite = v.Codigo(v.leite);
    Linhas esperado = {{"1400", "SPDIPAMB11", "3509502", "1160,25"},
                       {"1400", "SPDIPAMB22", "3509502", "300,00"},
                       {"1400", "SPDIPAMB22", "3550308", "100,50"},
                       {"1400", leite, "3550308", "75,00"}};
    std::sort(esperado.begin(), esperado.end());
    EXPECT_EQ(Campos(a, "1400"), esperado);
    EXPECT_EQ(a.Registros("1010").at(0).Campo(5), "S");

    // Block 0 lists the DIPAM items with their descriptions and units, and the product of 1400.
    const LinhaEFD* b11 = Linha(a, "0200", "SPDIPAMB11");
    ASSERT_NE(b11, nullptr);
    EXPECT_EQ(b11->Campo(2), "Compras de produtor rural");
    EXPECT_EQ(b11->Campo(5), "SC");
    const LinhaEFD* b22 = Linha(a, "0200", "SPDIPAMB22");
    ASSERT_NE(b22, nullptr);
    EXPECT_EQ(b22->Campo(5), "UN");
    EXPECT_NE(Linha(a, "0200", leite), nullptr);
    for (const char* un : {"SC", "LT", "UN"})
        EXPECT_NE(Linha(a, "0190", un), nullptr) << un;

    // The period's switch off: no 1400 line, no DIPAM item in block 0, IND_VA "N".
    v.Sql("UPDATE OBRIX_FIS.APURACAO_ICMS SET GERA_BLOCO_1400 = 0");
    const ArquivoEFD sem = e.Gera();
    EXPECT_TRUE(sem.Registros("1400").empty());
    EXPECT_EQ(sem.Registros("1010").at(0).Campo(5), "N");
    EXPECT_EQ(Linha(sem, "0200", "SPDIPAMB11"), nullptr);
}

TEST(EfdBloco1Valores_018, BankCreditsPerAgencyListedInBlock0ByTheirCnpj) {
    Bloco1 e;
    Banco b(e);
    b.Mes();
    // A card operator whose entity id reads like the first agency's CNPJ as a number (191).
    e.f.participant({.id = 191, .nome = "Credenciadora S.A."});
    b.Sql("INSERT INTO OBRIX_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, NUMERO_CUPOM, DATA, VALOR, SITUACAO, "
          "TIPO_EMISSAO_NFCE) VALUES (1, " +
          b.emp + ", '1', TO_DATE('03/11/2024', 'DD/MM/YYYY'), 40, 'A', 1)");
    b.Sql("INSERT INTO OBRIX_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, CARTAO_OPERADORA, "
          "CARTAO_TARIFA, VALOR) VALUES (1, 1, 191, 1.5, 40)");

    const ArquivoEFD a = e.Gera();
    EXPECT_EQ(Campos(a, "1601"), (Linhas{{"1601", "191", "", "40,00", "0,00", "0,00"},
                                         {"1601", "00000000000191", "", "850,50", "0,00", "0,00"},
                                         {"1601", "60746948000112", "", "75,25", "0,00", "0,00"}}));
    EXPECT_EQ(a.Registros("1010").at(0).Campo(7), "S");
    // Every participant of 1601 is a 0150 line; the agency under its CNPJ, apart from entity 191.
    std::vector<std::string> codigos = a.Valores("0150", 1);
    std::sort(codigos.begin(), codigos.end());
    EXPECT_EQ(codigos, (std::vector<std::string>{"00000000000191", "191", "60746948000112"}));
    const LinhaEFD* bb = Linha(a, "0150", "00000000000191");
    ASSERT_NE(bb, nullptr);
    EXPECT_EQ(bb->Campos,
              (std::vector<std::string>{"0150", "00000000000191", "Banco do Brasil Agencia Centro", "01058",
                                        "00000000000191", "", "", "3550308", "", "Rua XV de Novembro", "10",
                                        "", "Centro"}));
    EXPECT_EQ(Linha(a, "0150", "191")->Campo(2), "Credenciadora S.A.");

    // The company does not declare 1601: neither its coupons nor its bank movements count.
    b.Sql("UPDATE OBRIX_FIS.EMPRESA SET GERAR_REGISTRO_1601 = 0");
    const ArquivoEFD sem = e.Gera();
    EXPECT_TRUE(sem.Registros("1601").empty());
    EXPECT_TRUE(sem.Registros("0150").empty());
    EXPECT_EQ(sem.Registros("1010").at(0).Campo(7), "N");
}

} // namespace
