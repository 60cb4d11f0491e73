// The items of the outgoing utility bills (C510) between each C500 bill and its analytic lines
// (C590), and the items and units they name listed in block 0; an incoming bill has no item lines
// (the published layout: "Entr: não apresentar"), so its items are not listed for it.
#include <gtest/gtest.h>

#include <algorithm>

#include "blocks_c/linhas_c.h"
#include "efd_fixture.h"

namespace {

using namespace efdtest;

// The lines of the utility group from the C500 line of the bill numbered `documento` with operation
// `indOper` up to the next bill or group, in file order.
std::vector<std::string> LinhasDaConta(const ArquivoEFD& a, const std::string& documento, int indOper) {
    std::vector<std::string> v;
    bool dentro = false;
    for (const auto& l : a.Linhas) {
        const std::string& reg = l.Reg();
        if (reg == "C500")
            dentro = l.Campo(9) == documento && l.Campo(1) == std::to_string(indOper);
        else if (reg != "C510" && reg != "C590")
            dentro = false;
        if (dentro) v.push_back(TextoLinha(l));
    }
    return v;
}

bool Contem(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(EfdBlocoC510_018, ItemsOfEachBillBetweenTheBillAndItsAnalyticLines) {
    erpdb::Fixture f;
    auto& c = f.connection();
    const int a = f.company({.razaoSocial = "Distribuidora Alfa Ltda", .perfilEfd = "A"});
    const auto apuracao = f.assessment({.empresa = a});
    const auto consumidor = f.participant({.nome = "Consumidor Ltda"});
    const auto fornecedor = f.participant({.nome = "Companhia de Energia"});
    // The energy sold is a product whose material carries the NF-e classification; the public
    // lighting fee is a material without product, classified itself; the contract's fine has item
    // records off and stays out of C510.
    const auto energia =
        f.item({.codigoProduto = "auto", .nome = "Energia elétrica", .unidade = "KWH", .ncm = "27160000"});
    const auto iluminacao = f.item({.nome = "Contribuição de iluminação pública", .unidade = "MES"});
    const auto multa = f.item({.nome = "Multa contratual", .unidade = "SV"});
    const auto demanda = f.item({.nome = "Demanda contratada", .unidade = "KW"});
    c.execute("INSERT INTO OBRIX_FIS.CLASSIFICACAO_ITEM_NFE (ID_CLASSIFICACAO_ITEM_NFE, CODIGO, DESCRICAO) "
              "VALUES (1, '0101', 'Consumo'), (2, '0699', 'Outros')");
    c.execute("UPDATE OBRIX_MAT.MATERIAL SET ID_CLASSIFICACAO_ITEM_NFE = 1 WHERE CODIGO_MATERIAL = " +
              std::to_string(energia));
    c.execute("UPDATE OBRIX_MAT.MATERIAL SET ID_CLASSIFICACAO_ITEM_NFE = 2 WHERE CODIGO_MATERIAL = " +
              std::to_string(iluminacao));

    f.document({.empresa = a,
                .participante = consumidor,
                .modelo = "06",
                .documento = "5001",
                .codigoTipoLigacao = 2,
                .codigoGrupoTensao = 4,
                .itens = {{.material = energia, .quantidade = 250.1234, .valorUnitario = 0.8, .cfop = 5252},
                          {.material = iluminacao,
                           .valorUnitario = 12.5,
                           .cfop = 5252,
                           .cstIcms = "041",
                           .aliquotaIcms = 0},
                          {.material = multa, .valorUnitario = 7, .cfop = 5252, .geraRegistroItem = 0}}});
    f.document({.empresa = a,
                .saida = false,
                .participante = fornecedor,
                .modelo = "06",
                .documento = "7001",
                .itens = {{.material = energia, .quantidade = 100, .valorUnitario = 0.9, .cfop = 1252},
                          {.material = demanda, .quantidade = 30, .valorUnitario = 2, .cfop = 1252}}});
    // A cancelled bill keeps its C500 line and has no items.
    f.document({.empresa = a,
                .participante = consumidor,
                .modelo = "06",
                .documento = "5002",
                .situacaoNfe = "C",
                .itens = {{.material = energia, .quantidade = 10, .valorUnitario = 0.8, .cfop = 5252}}});

    TempDir dir;
    Gera(c, Opcoes(a, apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(arq, "018"), std::vector<std::string>{});

    const std::string cons = std::to_string(consumidor);
    const std::string codEnergia =
                          c.selectValue(
                               "SELECT CODIGO_PRODUTO FROM OBRIX_VEN.PRODUTO WHERE CODIGO_MATERIAL = " +
                               std::to_string(energia))
                              .asString(),
                      codIluminacao = "M" + std::to_string(iluminacao);
    const std::vector<std::string> saida = LinhasDaConta(arq, "5001", 1);
    ASSERT_EQ(saida.size(), 5u) << ::testing::PrintToString(saida);
    EXPECT_EQ(saida[0].substr(0, 16 + cons.size()), "C500|1|0|" + cons + "|06|00|");
    EXPECT_EQ(saida[1], "C510|1|" + codEnergia +
                            "|0101|250,123|KWH|200,10|0,00|000|5252|200,10|18,00|36,02|0,00|" +
                            "0,00|0,00|0|" + cons + "|3,30|15,21|");
    EXPECT_EQ(saida[2], "C510|2|" + codIluminacao +
                            "|0699|1,000|MES|12,50|0,00|041|5252|0,00|0,00|0,00|0,00|0,00|0,00|0|" + cons +
                            "|0,21|0,95|");
    EXPECT_EQ(saida[3].substr(0, 9), "C590|000|");
    EXPECT_EQ(saida[4].substr(0, 9), "C590|041|");

    const std::vector<std::string> entrada = LinhasDaConta(arq, "7001", 0);
    ASSERT_EQ(entrada.size(), 2u) << ::testing::PrintToString(entrada);
    EXPECT_EQ(entrada[1].substr(0, 5), "C590|");

    const std::vector<std::string> cancelada = LinhasDaConta(arq, "5002", 1);
    ASSERT_EQ(cancelada.size(), 1u) << ::testing::PrintToString(cancelada);
    EXPECT_EQ(cancelada[0].substr(0, 5), "C500|");

    // Block 0 lists every item and unit C510 names, and not the item C510 leaves out.
    const auto itens = arq.Valores("0200", 1), unidades = arq.Valores("0190", 1);
    for (const auto& cod : arq.Valores("C510", 2))
        EXPECT_TRUE(Contem(itens, cod)) << cod;
    for (const auto& un : arq.Valores("C510", 5))
        EXPECT_TRUE(Contem(unidades, un)) << un;
    EXPECT_TRUE(Contem(itens, codEnergia));
    EXPECT_TRUE(Contem(itens, codIluminacao));
    EXPECT_TRUE(Contem(unidades, "MES"));
    EXPECT_FALSE(Contem(itens, "M" + std::to_string(multa)));
    EXPECT_FALSE(Contem(itens, "M" + std::to_string(demanda)));
    EXPECT_FALSE(Contem(unidades, "KW"));
    EXPECT_EQ(arq.Registros("C510").size(), 2u);
}

} // namespace
