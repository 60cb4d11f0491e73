#include <gtest/gtest.h>

#include <fmt/format.h>

#include "erpdb/fixture.h"
#include "erpdb/text.h"

namespace {

using platform::DateTime;

TEST(Fixture, TaxValuesAreConsistent) {
    struct Case {
        const char* name;
        erpdb::DocumentItemSpec item;
        double baseIcms, icms, baseSt, st, ipi, contabil;
    } cases[] = {
        {"taxed",
         {.quantidade = 10, .valorUnitario = 12.5, .cstIcms = "000", .aliquotaIcms = 18},
         125,
         22.5,
         0,
         0,
         0,
         125},
        {"reduced base",
         {.quantidade = 1, .valorUnitario = 100, .cstIcms = "020", .aliquotaIcms = 18, .reducaoBase = 33.33},
         66.67,
         12,
         0,
         0,
         0,
         100},
        {"with ST and IPI",
         {.quantidade = 2,
          .valorUnitario = 50,
          .cstIcms = "010",
          .aliquotaIcms = 18,
          .mvaSt = 40,
          .aliquotaIcmsSt = 18,
          .cstIpi = "50",
          .aliquotaIpi = 10},
         100,
         18,
         154,
         9.72,
         10,
         119.72},
        {"exempt", {.quantidade = 3, .valorUnitario = 10, .cstIcms = "040"}, 0, 0, 0, 0, 0, 30},
        {"interstate DIFAL",
         {.quantidade = 1,
          .valorUnitario = 1000,
          .aliquotaIcms = 12,
          .aliquotaDifalDestino = 20,
          .aliquotaFcp = 2},
         1000,
         120,
         0,
         0,
         0,
         1000},
    };
    for (const auto& c : cases) {
        auto t = erpdb::computeTaxes(c.item);
        EXPECT_DOUBLE_EQ(t.baseIcms, c.baseIcms) << c.name;
        EXPECT_DOUBLE_EQ(t.icms, c.icms) << c.name;
        EXPECT_DOUBLE_EQ(t.baseSt, c.baseSt) << c.name;
        EXPECT_DOUBLE_EQ(t.st, c.st) << c.name;
        EXPECT_DOUBLE_EQ(t.ipi, c.ipi) << c.name;
        EXPECT_DOUBLE_EQ(t.contabil, c.contabil) << c.name;
    }
    auto difal = erpdb::computeTaxes(cases[4].item);
    EXPECT_DOUBLE_EQ(difal.difalDestino, 80);
    EXPECT_DOUBLE_EQ(difal.fcp, 20);
}

TEST(Fixture, DocumentAppearsInItsViewWithHeaderColumns) {
    erpdb::Fixture f;
    int emp = f.company({.razaoSocial = "Alfa Indústria Ltda", .inscricaoEstadual = "110042490114"});
    auto cli = f.participant({.nome = "Beta Comércio Ltda",
                              .uf = "RJ",
                              .cep = "20010-000",
                              .cidade = "Rio de Janeiro",
                              .codigoMunicipioIbge = "3304557"});
    auto mat = f.item({.codigoProduto = "auto", .nome = "Parafuso sextavado", .ncm = "73181500"});
    auto nf = f.document(
        {.empresa = emp,
         .participante = cli,
         .emissao = DateTime::fromCivil(2024, 11, 7),
         .observacoesLivro = {"Observação do livro"},
         .itens = {
             {.material = mat, .quantidade = 10, .valorUnitario = 2.5, .cfop = 6102, .aliquotaIcms = 12},
             {.material = mat, .quantidade = 4, .valorUnitario = 10, .cfop = 6102, .aliquotaIcms = 12}}});
    auto& c = f.connection();
    platform::db::Params p;
    p.set("id", nf);
    auto cur = c.openCursor(
        "SELECT ID_NOTA_FISCAL, CODIGO_EMPRESA, TIPO_DOCUMENTO, EMITENTE, COD_PART, MODELO, COD_SIT, SERIE, "
        "DOCUMENTO, "
        "CHAVE_ACESSO, DATA_EMISSAO, REGISTRO_EFD, SITUACAO_NFE, UF, UF_EMPRESA, GERAREGISTROITEM, CFOP, "
        "VALOR_ICMS, "
        "CODIGO_PRODUTO FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS WHERE ID_NOTA_FISCAL = :id ORDER BY ID_ITEM_NOTA",
        p);
    ASSERT_TRUE(cur.next());
    EXPECT_EQ(cur.value("CODIGO_EMPRESA").asInteger(), emp);
    EXPECT_EQ(cur.value("TIPO_DOCUMENTO").asInteger(), 1);
    EXPECT_EQ(cur.value("EMITENTE").asInteger(), 0);
    EXPECT_EQ(cur.value("COD_PART").asInt64(), cli);
    EXPECT_EQ(cur.value("MODELO").asString(), "55");
    EXPECT_EQ(cur.value("COD_SIT").asString(), "00");
    EXPECT_EQ(cur.value("DOCUMENTO").asString(), "1");
    EXPECT_EQ(cur.value("CHAVE_ACESSO").asString().size(), 44u);
    EXPECT_EQ(cur.value("DATA_EMISSAO").asDateTime().day(), 7);
    EXPECT_EQ(cur.value("REGISTRO_EFD").asString(), "C100");
    EXPECT_EQ(cur.value("UF").asString(), "RJ");
    EXPECT_EQ(cur.value("UF_EMPRESA").asString(), "SP");
    EXPECT_EQ(cur.value("CFOP").asInteger(), 6102);
    EXPECT_DOUBLE_EQ(cur.value("VALOR_ICMS").asFloat(), 3);
    EXPECT_EQ(cur.value("CODIGO_PRODUTO").asString().empty(), false);
    ASSERT_TRUE(cur.next());
    EXPECT_DOUBLE_EQ(cur.value("VALOR_ICMS").asFloat(), 4.8);
    EXPECT_FALSE(cur.next());
    EXPECT_DOUBLE_EQ(
        c.selectValue("SELECT VALOR_TOTAL FROM OBRIX_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :id", p)
            .asFloat(),
        65);
    EXPECT_EQ(c.selectValue("SELECT COUNT(*) FROM OBRIX_FIS.OBSERVACAO_LIVRO WHERE ID_NOTA_FISCAL = :id", p)
                  .asInteger(),
              1);
    EXPECT_EQ(c.selectValue("SELECT COUNT(*) FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS").asInteger(), 0);
}

TEST(Fixture, CancelledIncomingAndAssessmentRows) {
    erpdb::Fixture f;
    int emp = f.company();
    auto sup = f.participant({.nome = "Produtor Rural", .tipo = "F"});
    auto in = f.document({.empresa = emp,
                          .saida = false,
                          .participante = sup,
                          .entradaSaida = DateTime::fromCivil(2024, 11, 8),
                          .itens = {{.cfop = 1102}}});
    auto out = f.document({.empresa = emp,
                           .participante = sup,
                           .situacaoNfe = "C",
                           .devolveNota = in,
                           .itens = {{.cfop = 5202}}});
    auto apur = f.assessment({.empresa = emp, .ano = 2024, .mes = 11, .fechada = true});
    auto& c = f.connection();
    platform::db::Params p;
    p.set("out", out);
    EXPECT_EQ(
        c.selectValue(
             "SELECT COD_SIT || SITUACAO_NFE FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS WHERE ID_NOTA_FISCAL = :out", p)
            .asString(),
        "02C");
    EXPECT_EQ(
        c.selectValue(
             "SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL_DEVOLUCAO WHERE ID_NOTA_FISCAL_DEVOLUCAO = :out", p)
            .asInteger(),
        1);
    EXPECT_EQ(c.selectValue("SELECT EMITENTE FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS").asInteger(), 1);
    p.set("apur", apur);
    auto cur =
        c.openCursor("SELECT DATA_INICIAL, DATA_FINAL, USUARIO_FECHAMENTO FROM OBRIX_FIS.APURACAO_ICMS "
                     "WHERE ID_APURACAO_ICMS = :apur",
                     p);
    ASSERT_TRUE(cur.next());
    EXPECT_EQ(cur.value(0).asDateTime().day(), 1);
    EXPECT_EQ(cur.value(1).asDateTime().day(), 30);
    EXPECT_FALSE(cur.value(2).isNull());
    EXPECT_EQ(c.selectValue("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_IPI WHERE ID_APURACAO_IPI = :apur", p)
                  .asInteger(),
              1);
    EXPECT_TRUE(erpdb::text::isValidCnpj(c.selectValue("SELECT CGC FROM OBRIX_FIS.EMPRESA").asString()));
}

TEST(Fixture, AccessKeyCheckDigit) {
    // Key of the published NF-e example layout: the 44th digit closes the modulo-11 sum.
    auto k = erpdb::accessKey("35", 2024, 11, "11222333000181", "55", 1, 123, 1, 12345678);
    ASSERT_EQ(k.size(), 44u);
    EXPECT_EQ(k.substr(0, 6), "352411");
    EXPECT_EQ(k.substr(6, 14), "11222333000181");
    int sum = 0, w = 2;
    for (int i = 42; i >= 0; --i) {
        sum += (k[static_cast<std::size_t>(i)] - '0') * w;
        w = w == 9 ? 2 : w + 1;
    }
    int r = sum % 11;
    EXPECT_EQ(k[43] - '0', r < 2 ? 0 : 11 - r);
}

} // namespace

namespace {

TEST(Fixture, AdjustmentCodesWrittenToTheBusinessItemReachTheFiscalItem) {
    erpdb::Fixture f;
    int emp = f.company();
    auto sup = f.participant();
    auto in = f.document({.empresa = emp, .saida = false, .participante = sup, .itens = {{.cfop = 1102}}});
    auto out = f.document({.empresa = emp, .participante = sup, .itens = {{.cfop = 5102}}});
    auto& c = f.connection();
    platform::db::Params p;
    p.set("in", in);
    p.set("out", out);
    c.execute(
        "UPDATE OBRIX_MAT.ITEM_ENTRADA SET COD_AJUSTE_CREDITO_PRESUMIDO = 'SP10090719', "
        "ID_HISTORICO_CRED_PRESUMIDO = 7 "
        "WHERE ID_ITEM_NOTA IN (SELECT ID_ITEM_NOTA FROM OBRIX_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = :in)",
        p);
    c.execute(
        "UPDATE OBRIX_VEN.ITEM_SAIDA_PRODUTO SET COD_AJUSTE_ICMS_DESONERADO = 'SP40000001' "
        "WHERE ID_ITEM_NOTA IN (SELECT ID_ITEM_NOTA FROM OBRIX_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = :out)",
        p);
    EXPECT_EQ(c.selectValue("SELECT COD_AJUSTE_CREDITO_PRESUMIDO || '/' || ID_HISTORICO_CRED_PRESUMIDO FROM "
                            "OBRIX_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = :in",
                            p)
                  .asString(),
              "SP10090719/7");
    EXPECT_EQ(
        c.selectValue(
             "SELECT COD_AJUSTE_ICMS_DESONERADO FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS WHERE ID_NOTA_FISCAL = :out",
             p)
            .asString(),
        "SP40000001");
}

} // namespace

namespace {

// A writer over a database that already holds the registers (as the demo's older months are made)
// writes the item lines of a material it did not make with the material's own name, unit, NCM and
// product, never a placeholder.
TEST(Fixture, AWriterOverRegistersItDidNotMakeReadsTheMaterial) {
    erpdb::Fixture f;
    int emp = f.company({.razaoSocial = "Alfa Indústria Ltda", .inscricaoEstadual = "110042490114"});
    auto cli = f.participant({.nome = "Beta Comércio Ltda"});
    auto mat =
        f.item({.codigoProduto = "auto", .nome = "Farinha de trigo", .unidade = "KG", .ncm = "11010010"});
    erpdb::DataWriter outro(f.connection());
    auto nf =
        outro.document({.empresa = emp,
                        .participante = cli,
                        .emissao = DateTime::fromCivil(2015, 11, 9),
                        .itens = {{.material = mat, .quantidade = 50, .valorUnitario = 2, .cfop = 5101}}});
    platform::db::Params p;
    p.set("id", nf);
    auto cur = f.connection().openCursor("SELECT DESCRICAO, UNIDADE_MEDIDA, NCM, CODIGO_PRODUTO FROM "
                                         "OBRIX_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = :id",
                                         p);
    ASSERT_TRUE(cur.next());
    EXPECT_EQ(cur.value(0).asString(), "Farinha de trigo");
    EXPECT_EQ(cur.value(1).asString(), "KG");
    EXPECT_EQ(cur.value(2).asString(), "11010010");
    EXPECT_EQ(cur.value(3).asString(), fmt::format("P{:05d}", mat));
}

} // namespace
