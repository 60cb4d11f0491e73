// The DIME file of a fixture month: each record's width and fields, the counts of records 98
// and 99, record 30's items, the refusals and a failure in mid-run.
#include <gtest/gtest.h>

#include <iostream>

#include "declarations/dime/dime_arquivo.h"
#include "erpdb/demo.h"
#include "erpdb/schema.h"
#include "platform/core/errors.h"
#include "platform/core/fixedrecord.h"
#include "platform/db/db.h"
#include "tests/declarations/dime/declaracao_fixture.h"
#include "tests/declarations/empresas_dos_estados.h"
#include "tests/support/banco_demo.h"
#include "tests/support/sqlcatalog_check.h"

using platform::DateTime;

namespace {

class DimeArquivo : public decltest::Base {
protected:
    void SetUp() override {
        Base::SetUp();
        emp = f.company(decltest::EmpresaSantaCatarina("Catarinense Alimentos Ltda"));
        filial = f.company(decltest::EmpresaSantaCatarina("Catarinense Filial"));
        outra = f.company({.razaoSocial = "Outra Empresa",
                           .uf = "SC",
                           .cep = "88010-000",
                           .cidade = "Florianópolis",
                           .codigoMunicipioIbge = "4205407"});
        cliente = f.participant({.nome = "Mercado Sul",
                                 .tipo = "J",
                                 .inscricaoEstadual = "254000123",
                                 .uf = "SC",
                                 .cep = "88010-000",
                                 .cidade = "Florianópolis",
                                 .codigoMunicipioIbge = "4205407"});
        pessoa = f.participant({.nome = "João Consumidor",
                                .tipo = "F",
                                .uf = "PR",
                                .cep = "80010-000",
                                .cidade = "Curitiba",
                                .codigoMunicipioIbge = "4106902"});
        fornecedor = f.participant({.nome = "Fornecedor RS",
                                    .tipo = "J",
                                    .inscricaoEstadual = "0960000011",
                                    .uf = "RS",
                                    .cep = "90010-000",
                                    .cidade = "Porto Alegre",
                                    .codigoMunicipioIbge = "4314902"});
        apur = f.assessment({.empresa = emp, .ano = 2024, .mes = 11});
        sql("UPDATE OBRIX_FIS.APURACAO_ICMS SET TOTAL_DEBITO = 900, TOTAL_CREDITO = 400, VALOR_SAIDA = 900, "
            "VALOR_ENTRADA = 400, IMPOSTO_RECOLHER = 500, SALDO_DEVEDOR = 500, SALDO_CREDOR_TRANSPORTAR = 0 "
            "WHERE ID_APURACAO_ICMS = " +
            std::to_string(apur));
        decltest::CadastroDime(f, emp);
    }
    void documentos() {
        f.document({.empresa = emp,
                    .saida = true,
                    .participante = cliente,
                    .emissao = DateTime::fromCivil(2024, 11, 5),
                    .itens = {{.quantidade = 10, .valorUnitario = 50, .cfop = 5102}}});
        f.document({.empresa = filial,
                    .saida = true,
                    .participante = cliente,
                    .emissao = DateTime::fromCivil(2024, 11, 6),
                    .itens = {{.quantidade = 1, .valorUnitario = 300, .cfop = 5102}}});
        f.document({.empresa = emp,
                    .saida = true,
                    .participante = pessoa,
                    .emissao = DateTime::fromCivil(2024, 11, 7),
                    .itens = {{.quantidade = 2, .valorUnitario = 100, .cfop = 6108, .aliquotaIcms = 12}}});
        f.document({.empresa = emp,
                    .saida = true,
                    .participante = cliente,
                    .emissao = DateTime::fromCivil(2024, 11, 8),
                    .situacaoNfe = "C",
                    .itens = {{.quantidade = 1, .valorUnitario = 9999, .cfop = 5102}}});
        f.document({.empresa = emp,
                    .saida = false,
                    .participante = fornecedor,
                    .emissao = DateTime::fromCivil(2024, 10, 30),
                    .entradaSaida = DateTime::fromCivil(2024, 11, 2),
                    .origem = "C",
                    .itens = {{.quantidade = 4, .valorUnitario = 100, .cfop = 2102, .aliquotaIcms = 12}}});
        f.document({.empresa = outra,
                    .saida = true,
                    .participante = cliente,
                    .emissao = DateTime::fromCivil(2024, 11, 5),
                    .itens = {{.quantidade = 1, .valorUnitario = 777, .cfop = 5102}}});
        // Every note of the month under a category of the fiscal books with items.
        sql("INSERT INTO OBRIX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, LIVRO_FISCAL, "
            "REGISTRO_54, "
            "TIPO_REGISTRO_54) VALUES (1, 'Venda de mercadorias', 1, 1, 'I')");
        sql("UPDATE OBRIX_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = 1");
        sql("INSERT INTO OBRIX_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, "
            "LIVRO_FISCAL) "
            "VALUES (1, 'Compras para comercialização', 1)");
        sql("UPDATE OBRIX_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    }
    // The business key of the note of a document.
    std::int64_t notaSaida(std::int64_t documento) {
        return f.connection()
            .selectValue("SELECT SEQUENCIAL_NOTA_SAIDA FROM OBRIX_MAT.NOTA_SAIDA WHERE ID_NOTA_FISCAL = " +
                         std::to_string(documento))
            .asInt64();
    }
    std::int64_t notaEntrada(std::int64_t documento) {
        return f.connection()
            .selectValue(
                "SELECT SEQUENCIAL_NOTA_ENTRADA FROM OBRIX_MAT.NOTA_ENTRADA WHERE ID_NOTA_FISCAL = " +
                std::to_string(documento))
            .asInt64();
    }
    dime::Declaracao declaracao() {
        dime::Declaracao d;
        d.codigoEmpresa = emp;
        d.idApuracaoIcms = static_cast<int>(apur);
        d.mes = 11;
        d.ano = 2024;
        return d;
    }
    std::vector<std::string> gera(const dime::Declaracao& d, const std::string& nome = "dime.txt") {
        platform::TextFileWriter w(arquivo(nome));
        dime::GeraArquivo(d, w);
        w.commit();
        return decltest::linhas(arquivo(nome));
    }
    int emp = 0, filial = 0, outra = 0;
    std::int64_t cliente = 0, pessoa = 0, fornecedor = 0, apur = 0;
};

TEST_F(DimeArquivo, EveryStatementTranslatesOnTheSchema) {
    obxtest::expectCatalogTranslates(dimeSql(), f.connection());
    obxtest::expectPeriodBoundsOneWay(dimeSql());
}

TEST_F(DimeArquivo, AMonthGivesEachRecordAtItsWidthAndTheClosingCounts) {
    documentos();
    auto d = declaracao();
    d.quadro12 = {{.origem = 1,
                   .codigoReceita = 1449,
                   .valor = 500,
                   .classe = 10014,
                   .acordo = 0,
                   .data = "10/12/2024"}};
    d.quadro46 = {{.identCodReg = 123, .valor = 10.00, .origem = 1},
                  {.identCodReg = 456, .valor = 5.50, .origem = 2}};
    d.quadro47 = {{.codMunicipio = 8105, .valorCompra = 1234.565}};
    const auto l = gera(d);
    std::string todas;
    for (const auto& s : l)
        todas += s + "\n";
    SCOPED_TRACE(todas);
    ASSERT_GE(l.size(), 10u);

    // The width of every record type.
    const std::map<std::string, int> larguras = {{"20", 65}, {"21", 85}, {"22", 94}, {"23", 94},  {"24", 24},
                                                 {"25", 24}, {"26", 24}, {"30", 24}, {"32", 24},  {"33", 54},
                                                 {"46", 41}, {"47", 26}, {"49", 91}, {"50", 108}, {"51", 24},
                                                 {"98", 9},  {"99", 14}};
    for (const auto& s : l) {
        ASSERT_TRUE(larguras.count(s.substr(0, 2))) << s;
        EXPECT_EQ(decltest::largura(s), larguras.at(s.substr(0, 2))) << s;
    }
    // 20: the accountant's CPF digits and name.
    EXPECT_EQ(decltest::comPrefixo(l, "20"),
              std::vector<std::string>{"20  12345678909Maria Contadora" + std::string(35, ' ')});
    // 21: one header, the run's company, with the default options.
    const auto h = decltest::comPrefixo(l, "21");
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].substr(0, 13), "2100251040852");
    EXPECT_EQ(h[0].substr(13, 50), "Catarinense Alimentos Ltda" + std::string(24, ' '));
    EXPECT_EQ(h[0].substr(63), "112024"
                               "1"
                               "2"
                               "3"
                               "1"
                               "1"
                               "1"
                               "2"
                               "3"
                               "3"
                               "1"
                               "1"
                               "00001");
    // 23: the two companies of the establishment with the same CFOP give two lines; the
    // cancelled note and the other company's note are left out.
    const auto s23 = decltest::comPrefixo(l, "2302");
    ASSERT_EQ(s23.size(), 3u);
    EXPECT_EQ(s23[0].substr(0, 26), "230205102"
                                    "00000000000050000");
    EXPECT_EQ(s23[1].substr(0, 26), "230205102"
                                    "00000000000030000");
    EXPECT_EQ(s23[2].substr(0, 26), "230206108"
                                    "00000000000020000");
    // 22: the incoming note booked in November by its entry date.
    const auto s22 = decltest::comPrefixo(l, "22");
    ASSERT_EQ(s22.size(), 1u);
    EXPECT_EQ(s22[0].substr(0, 26), "220102102"
                                    "00000000000040000");
    // 30: the items in the order of the layout with the DCIP total of 15.50.
    EXPECT_EQ(decltest::comPrefixo(l, "30"), (std::vector<std::string>{"3009010"
                                                                       "00000000000090000",
                                                                       "3009040"
                                                                       "00000000000090000",
                                                                       "3009075"
                                                                       "00000000000001550",
                                                                       "3009050"
                                                                       "00000000000040000",
                                                                       "3009080"
                                                                       "00000000000041550",
                                                                       "3009120"
                                                                       "00000000000048450",
                                                                       "3009999"
                                                                       "00000000000048450"}));
    // 33, 46 and 47: the typed rows, numbered, with their totals.
    EXPECT_EQ(decltest::comPrefixo(l, "33"), std::vector<std::string>{"3312"
                                                                      "1"
                                                                      "1449"
                                                                      "10122024"
                                                                      "00000000000050000"
                                                                      "10014"
                                                                      "000000000000000"});
    EXPECT_EQ(decltest::comPrefixo(l, "46"), (std::vector<std::string>{"4646001000000000000123"
                                                                       "00000000000001000"
                                                                       "01",
                                                                       "4646002000000000000456"
                                                                       "00000000000000550"
                                                                       "02",
                                                                       "4646990000000000000000"
                                                                       "00000000000001550"
                                                                       "00"}));
    EXPECT_EQ(decltest::comPrefixo(l, "47"), (std::vector<std::string>{"474708105"
                                                                       "00000000000123457",
                                                                       "474799999"
                                                                       "00000000000123457"}));
    // 50: by state, contributor and natural person apart, with the total line.
    const auto s50 = decltest::comPrefixo(l, "50");
    ASSERT_EQ(s50.size(), 3u);
    EXPECT_EQ(s50[0].substr(0, 40), "5050PR"
                                    "00000000000020000"
                                    "00000000000000000");
    EXPECT_EQ(s50[1].substr(0, 40), "5050SC"
                                    "00000000000000000"
                                    "00000000000080000");
    EXPECT_EQ(s50[2].substr(0, 40), "5050TT"
                                    "00000000000020000"
                                    "00000000000080000");
    // 98 carries the lines before it, 99 all of them.
    EXPECT_EQ(l[l.size() - 2], fmt::format("98  {:05d}", l.size() - 2));
    EXPECT_EQ(l.back(), fmt::format("99  {:05d}00001", l.size()));
}

TEST_F(DimeArquivo, AMonthWithoutDocumentsStillGivesTheConfigurationAndTheAssessment) {
    const auto l = gera(declaracao());
    for (const char* ausente : {"22", "23", "24", "33", "46", "47", "49", "50"})
        EXPECT_TRUE(decltest::comPrefixo(l, ausente).empty()) << ausente;
    for (const char* presente : {"20", "21", "25", "26", "30", "98", "99"})
        EXPECT_FALSE(decltest::comPrefixo(l, presente).empty()) << presente;
}

TEST_F(DimeArquivo, Record30FollowsTheDebitCreditAndDcipTotals) {
    struct Caso {
        double debito, credito, recolher, transportar, dcip;
        std::vector<std::string> itens;
    };
    const std::vector<Caso> casos = {
        {900, 400, 500, 0, 100, {"010", "040", "075", "050", "080", "120", "999"}},
        {300, 500, 0, 200, 0, {"010", "040", "050", "080", "140", "190", "998"}},
        {300, 300, 0, 0, 0, {"010", "040", "050", "080"}},
    };
    for (const auto& c : casos) {
        sql(fmt::format("UPDATE OBRIX_FIS.APURACAO_ICMS SET TOTAL_DEBITO = {}, TOTAL_CREDITO = {}, "
                        "IMPOSTO_RECOLHER = {}, SALDO_CREDOR_TRANSPORTAR = {} WHERE ID_APURACAO_ICMS = {}",
                        c.debito, c.credito, c.recolher, c.transportar, apur));
        auto d = declaracao();
        if (c.dcip > 0) d.quadro46 = {{.identCodReg = 1, .valor = c.dcip, .origem = 1}};
        std::vector<std::string> itens;
        for (const auto& s : decltest::comPrefixo(gera(d), "30"))
            itens.push_back(s.substr(4, 3));
        EXPECT_EQ(itens, c.itens) << c.debito << " " << c.credito;
    }
}

TEST_F(DimeArquivo, SubstitutionRecordOnlyForASubstituteAndAnnualRecordsOnlyWhenTicked) {
    documentos();
    auto d = declaracao();
    d.opcoes.substitutoTributario = 2;
    d.anual[1] = {{.item = 111, .conteudo = 1000}};
    EXPECT_TRUE(decltest::comPrefixo(gera(d), "32").empty());
    EXPECT_TRUE(decltest::comPrefixo(gera(d), "81").empty());
    d.opcoes.substitutoTributario = 3;
    d.complementarAnual = true;
    const auto l = gera(d);
    // Only the run's company: 500.00 + 200.00 of its two valid notes.
    EXPECT_EQ(decltest::comPrefixo(l, "3211010"), std::vector<std::string>{"3211010"
                                                                           "00000000000070000"});
    EXPECT_EQ(decltest::comPrefixo(l, "81"), std::vector<std::string>{"8181111"
                                                                      "00000000000100000"});
}

TEST_F(DimeArquivo, Record32CountsEachItemOnceAndAComplementsTotalOnceWhateverItsTaxLines) {
    documentos();
    // A complement of the run's company: its total once, its ICMS, IPI and substitution base from
    // its three tax lines; a note of a category outside the books is left out.
    const auto complemento = f.document({.empresa = emp,
                                         .saida = true,
                                         .participante = cliente,
                                         .emissao = DateTime::fromCivil(2024, 11, 20),
                                         .itens = {{.quantidade = 1, .valorUnitario = 50, .cfop = 5102}}});
    const auto foraDosLivros =
        f.document({.empresa = emp,
                    .saida = true,
                    .participante = cliente,
                    .emissao = DateTime::fromCivil(2024, 11, 21),
                    .itens = {{.quantidade = 1, .valorUnitario = 4000, .cfop = 5949}}});
    sql("INSERT INTO OBRIX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, LIVRO_FISCAL, "
        "REGISTRO_54, "
        "TIPO_REGISTRO_54) VALUES (2, 'Complemento de ICMS', 1, 1, 'C')");
    sql("INSERT INTO OBRIX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, LIVRO_FISCAL, "
        "REGISTRO_54, "
        "TIPO_REGISTRO_54) VALUES (3, 'Remessa', 0, 1, 'I')");
    sql(fmt::format(
        "UPDATE OBRIX_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = 2 WHERE ID_NOTA_FISCAL = {}",
        complemento));
    sql(fmt::format(
        "UPDATE OBRIX_MAT.NOTA_SAIDA SET SEQUENCIAL_CATEGORIA_PEDIDO = 3 WHERE ID_NOTA_FISCAL = {}",
        foraDosLivros));
    sql(fmt::format("UPDATE OBRIX_NFE.NOTA_FISCAL SET VALOR_TOTAL = 60 WHERE ID_NOTA_FISCAL = {}",
                    complemento));
    // (key, tax, taxation, base, tax debited)
    const int linhas[][5] = {{1, 1, 1, 50, 9}, {2, 1, 4, 80, 0}, {3, 2, 1, 0, 5}};
    for (const auto& t : linhas)
        sql(fmt::format(
            "INSERT INTO OBRIX_FIS.TRIBUTACAO_SAIDA (ID_TRIBUTACAO_SAIDA, TIPO_IMPOSTO, "
            "CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, VALOR, ID_NOTA_FISCAL) VALUES ({}, {}, {}, {}, {}, {})",
            t[0], t[1], t[2], t[3], t[4], complemento));
    auto d = declaracao();
    const auto l = decltest::comPrefixo(gera(d), "3211");
    // Products 500 + 200 + 60; IPI 5; ICMS base 500 + 200 + 50; ICMS 90 + 24 + 9; substitution base 80.
    const std::vector<std::string> esperadas = {"3211010"
                                                "00000000000076000",
                                                "3211020"
                                                "00000000000000500",
                                                "3211040"
                                                "00000000000075000",
                                                "3211050"
                                                "00000000000012300",
                                                "3211060"
                                                "00000000000008000"};
    EXPECT_EQ(l, esperadas);
}

TEST_F(DimeArquivo, Record51SumsEachTaxLineOnceByItsKey) {
    documentos();
    const auto entrada = f.document({.empresa = emp,
                                     .saida = false,
                                     .participante = fornecedor,
                                     .emissao = DateTime::fromCivil(2024, 11, 10),
                                     .itens = {{.quantidade = 1, .valorUnitario = 100, .cfop = 2102}}});
    const auto outubro = f.document({.empresa = emp,
                                     .saida = false,
                                     .participante = fornecedor,
                                     .emissao = DateTime::fromCivil(2024, 10, 10),
                                     .itens = {{.quantidade = 1, .valorUnitario = 100, .cfop = 2102}}});
    sql("UPDATE OBRIX_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    const auto nov = notaEntrada(entrada), out = notaEntrada(outubro);
    // Two substitution lines equal in every value are two lines; the October note is out.
    const std::string linhas[] = {
        fmt::format("(1, {}, 1, 5, 100, 10)", nov), fmt::format("(2, {}, 1, 5, 100, 10)", nov),
        fmt::format("(3, {}, 2, 1, 100, 30)", nov), fmt::format("(4, {}, 11, 1, 100, 0)", nov),
        fmt::format("(5, {}, 2, 1, 100, 999)", out)};
    for (const auto& t : linhas)
        sql("INSERT INTO OBRIX_MAT.TRIBUTACAO_ENTRADA (ID_TRIBUTACAO_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
            "CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, IMPOSTO_CREDITADO) VALUES " +
            t);
    EXPECT_EQ(decltest::comPrefixo(gera(declaracao()), "51"),
              (std::vector<std::string>{"5151010"
                                        "00000000000010000",
                                        "5151030"
                                        "00000000000003000",
                                        "5151040"
                                        "00000000000002000",
                                        "5151980"
                                        "00000000000015000"}));
    // A category outside the books leaves its notes' lines out.
    sql("UPDATE OBRIX_MAT.CATEGORIA_NOTA_ENTRADA SET LIVRO_FISCAL = 0");
    EXPECT_TRUE(decltest::comPrefixo(gera(declaracao()), "51").empty());
}

// An import's credited IPI reaches item 030 whatever the state table holds for "EX" (here: no row):
// the item is the IPI of the month's incoming notes, as plain SQL sums it over their items.
TEST_F(DimeArquivo, Record51CountsTheIpiOfAnImport) {
    documentos();
    sql("DELETE FROM OBRIX_MAT.ESTADO WHERE UF = 'EX'");
    const auto exterior =
        f.participant({.nome = "Harbor Trading Inc.", .tipo = "E", .uf = "EX", .codigoPais = "2496"});
    const auto importacao = f.document({.empresa = emp,
                                        .saida = false,
                                        .participante = exterior,
                                        .emitente = 0,
                                        .emissao = DateTime::fromCivil(2024, 11, 12),
                                        .origem = "ES",
                                        .itens = {{.quantidade = 10,
                                                   .valorUnitario = 150,
                                                   .cfop = 3101,
                                                   .cstIcms = "100",
                                                   .cstIpi = "00",
                                                   .aliquotaIpi = 10}}});
    sql("UPDATE OBRIX_MAT.NOTA_ENTRADA SET SEQUENCIAL_CATEGORIA_ENTRADA = 1");
    // The note's credited IPI as its tax line (what the purchase entry books).
    sql(fmt::format(
        "INSERT INTO OBRIX_MAT.TRIBUTACAO_ENTRADA (ID_TRIBUTACAO_ENTRADA, SEQUENCIAL_NOTA_ENTRADA, "
        "CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO, IMPOSTO_CREDITADO) SELECT 1, {}, 2, "
        "1, SUM(I.BASE_CALCULO_IPI), SUM(I.VLR_IPI_ITEM) FROM OBRIX_NFE.ITEM_NOTA I WHERE "
        "I.ID_NOTA_FISCAL = {}",
        notaEntrada(importacao), importacao));
    const double ipi =
        f.connection()
            .selectValue(fmt::format(
                "SELECT SUM(I.VLR_IPI_ITEM) FROM OBRIX_NFE.ITEM_NOTA I JOIN OBRIX_NFE.NOTA_FISCAL N "
                "ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL WHERE N.CODIGO_EMPRESA = {} AND "
                "N.TIPO_DOCUMENTO = 0 AND N.DATA_EMISSAO >= DATE '2024-11-01'",
                emp))
            .asFloat();
    ASSERT_DOUBLE_EQ(ipi, 150.0);
    const auto l51 = decltest::comPrefixo(gera(declaracao()), "5151030");
    ASSERT_EQ(l51.size(), 1u);
    EXPECT_EQ(l51[0], fmt::format("5151030{:017}", static_cast<long long>(ipi * 100 + 0.5)));
}

TEST_F(DimeArquivo, Record50TakesTheNotesOwnRuralPropertyThenItsFirstPointOfSaleSale) {
    const auto propria = f.document({.empresa = emp,
                                     .saida = true,
                                     .participante = cliente,
                                     .emissao = DateTime::fromCivil(2024, 11, 5),
                                     .itens = {{.quantidade = 1, .valorUnitario = 100, .cfop = 5102}}});
    const auto duasVendas = f.document({.empresa = emp,
                                        .saida = true,
                                        .participante = cliente,
                                        .emissao = DateTime::fromCivil(2024, 11, 6),
                                        .itens = {{.quantidade = 1, .valorUnitario = 200, .cfop = 5102}}});
    sql("INSERT INTO OBRIX_COOP.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, UF) VALUES (1, 'Sítio "
        "Gaúcho', 'RS')");
    sql("INSERT INTO OBRIX_COOP.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, UF) VALUES (2, 'Fazenda "
        "Paraná', 'PR')");
    sql("INSERT INTO OBRIX_COOP.PROPRIEDADE_RURAL (ID_PROPRIEDADE_RURAL, NOME, UF) VALUES (3, 'Chácara "
        "Paulista', 'SP')");
    sql(fmt::format("UPDATE OBRIX_MAT.NOTA_SAIDA SET ID_PROPRIEDADE_RURAL = 1 WHERE ID_NOTA_FISCAL = {}",
                    propria));
    // Sales 7 (PR) and 8 (SP) for the second note, sale 9 (PR) for the first.
    const std::pair<int, int> vendas[] = {{7, 2}, {8, 3}, {9, 2}};
    for (const auto& [venda, propriedade] : vendas)
        sql(fmt::format(
            "INSERT INTO OBRIX_FIN.VENDA_PDV (SEQUENCIAL_VENDA_PDV, CODIGO_EMPRESA, ID_PROPRIEDADE_RURAL) "
            "VALUES ({}, {}, {})",
            venda, emp, propriedade));
    const std::pair<int, std::int64_t> notas[] = {
        {7, notaSaida(duasVendas)}, {8, notaSaida(duasVendas)}, {9, notaSaida(propria)}};
    for (const auto& [venda, nota] : notas)
        sql(fmt::format(
            "INSERT INTO OBRIX_FIN.VENDA_PDV_NOTA (SEQUENCIAL_VENDA_PDV, SEQUENCIAL_NOTA_SAIDA) VALUES "
            "({}, {})",
            venda, nota));
    const auto l = decltest::comPrefixo(gera(declaracao()), "50");
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].substr(0, 40), "5050PR"
                                  "00000000000000000"
                                  "00000000000020000");
    EXPECT_EQ(l[1].substr(0, 40), "5050RS"
                                  "00000000000000000"
                                  "00000000000010000");
    EXPECT_EQ(l[2].substr(0, 40), "5050TT"
                                  "00000000000000000"
                                  "00000000000030000");
}

TEST_F(DimeArquivo, TypedValuesThatBreakTheLayoutAreRefusedNamingTheQuadroAndTheField) {
    struct Caso {
        std::function<void(dime::Declaracao&)> altera;
        std::string mensagem;
    };
    const std::vector<Caso> casos = {
        {[](auto& d) { d.quadro12 = {{.origem = 1, .data = "31/02/2024"}}; }, "data de vencimento"},
        {[](auto& d) { d.quadro12 = {{.origem = 1, .data = ""}}; }, "data de vencimento"},
        {[](auto& d) { d.quadro12 = {{.origem = 0, .data = "10/12/2024"}}; }, "Quadro 12, linha 1: a origem"},
        {[](auto& d) { d.quadro12 = {{.origem = 1, .valor = -1, .data = "10/12/2024"}}; },
         "\"Valor\" não pode"},
        {[](auto& d) { d.quadro46 = {{.identCodReg = 1, .valor = -5, .origem = 1}}; }, "Quadro 46, linha 1"},
        {[](auto& d) { d.quadro47 = {{.codMunicipio = -8105, .valorCompra = 1}}; }, "Quadro 47, linha 1"},
        {[](auto& d) {
             d.complementarAnual = true;
             d.anual[0] = {{.item = 1000, .conteudo = 1}};
         },
         "três algarismos"},
    };
    for (const auto& c : casos) {
        auto d = declaracao();
        c.altera(d);
        try {
            dime::ValidaQuadros(d);
            ADD_FAILURE() << "accepted: " << c.mensagem;
        } catch (const platform::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mensagem), std::string::npos) << e.what();
        }
    }
    // A value wider than its field: refused by the record, naming it.
    auto d = declaracao();
    d.quadro12 = {{.origem = 1, .codigoReceita = 12345, .data = "10/12/2024"}};
    try {
        gera(d);
        ADD_FAILURE() << "a five-digit revenue code was written";
    } catch (const platform::FixedWidthError& e) {
        EXPECT_EQ(e.record(), "33");
        EXPECT_EQ(e.field(), "Receita");
    }
}

TEST_F(DimeArquivo, AFailureInMidRunLeavesTheEarlierFileAsItWas) {
    documentos();
    gera(declaracao());
    const std::string antes = decltest::conteudo(arquivo("dime.txt"));
    // Record 22 reads the livestock parameters: without the table the query fails after
    // records 20 and 21 have been written.
    sql("DROP TABLE OBRIX_PEC.PARAMETROS");
    EXPECT_ANY_THROW(gera(declaracao()));
    EXPECT_EQ(decltest::conteudo(arquivo("dime.txt")), antes);
    EXPECT_EQ(arquivosDaPasta(), std::vector<std::string>{"dime.txt"});
}

TEST_F(DimeArquivo, TypedTotalsRoundEachValueToFourDecimals) {
    EXPECT_DOUBLE_EQ(dime::SomaQuatroDecimais({10.0, 5.5}), 15.5);
    EXPECT_DOUBLE_EQ(dime::SomaQuatroDecimais({0.00005, 0.00005}), 0.0002);
    EXPECT_DOUBLE_EQ(dime::SomaQuatroDecimais({}), 0.0);
}

// The demo month of the Santa Catarina company: quadro 01 (record 22) counts the month's
// imports although the demo's state table has no "EX" row, record 24's credit total is the sum
// of record 22's, and the progress moves step by step to its end.
TEST(DimeDemo, ImportsCountInQuadros01And03WhateverTheStateTableHolds) {
    auto conn = testsupport::BancoDemo({.documents = 400});
    platform::db::Database db("Data_Base");
    db.attach(conn.get());
    // The demo's state table has its row for the partners abroad; without it the imports still count.
    ASSERT_EQ(conn->selectValue("SELECT COUNT(*) FROM OBRIX_MAT.ESTADO WHERE UF = 'EX'").asInt64(), 1);
    conn->execute("DELETE FROM OBRIX_MAT.ESTADO WHERE UF = 'EX'");
    dime::Declaracao d;
    d.codigoEmpresa = static_cast<int>(
        conn->selectValue("SELECT MIN(CODIGO_EMPRESA) FROM OBRIX_FIS.EMPRESA WHERE UF = 'SC'").asInt64());
    d.idApuracaoIcms = static_cast<int>(testsupport::ApuracaoDemo(*conn, d.codigoEmpresa));
    d.mes = 11;
    d.ano = 2024;
    // The month's import notes of the company, in hundredths, by plain SQL over the documents.
    const long long importacoes =
        conn->selectValue(
                "SELECT NVL(SUM(ROUND(NVL(V.VALOR_ICMS, 0), 2)), 0) * 100 FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS "
                "V "
                "WHERE V.CODIGO_EMPRESA = " +
                std::to_string(d.codigoEmpresa) +
                " AND V.CFOP >= 3000 AND V.CFOP < 4000 AND NVL(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G') "
                "AND NVL(V.ISENTA_VALOR_CONTABIL, 0) <> 1 "
                "AND GREATEST(NVL(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO), V.DATA_EMISSAO) >= "
                "TO_DATE('01/11/2024', 'DD/MM/YYYY') "
                "AND GREATEST(NVL(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO), V.DATA_EMISSAO) < "
                "TO_DATE('01/12/2024', 'DD/MM/YYYY')")
            .asInt64();
    ASSERT_GT(importacoes, 0) << "the demo month has no imports";
    // The IPI of the month's incoming notes (the imports' clearance among them), as item 030 credits it.
    const std::string entradasDoMes =
        " FROM OBRIX_NFE.ITEM_NOTA I JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = "
        "I.ID_NOTA_FISCAL JOIN OBRIX_MAT.NOTA_ENTRADA NE ON NE.ID_NOTA_FISCAL = "
        "N.ID_NOTA_FISCAL WHERE N.CODIGO_EMPRESA = " +
        std::to_string(d.codigoEmpresa) +
        " AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G') AND "
        "NVL(NE.DATA_ENTRADA, N.DATA_EMISSAO) >= TO_DATE('01/11/2024', 'DD/MM/YYYY') "
        "AND NVL(NE.DATA_ENTRADA, N.DATA_EMISSAO) < TO_DATE('01/12/2024', "
        "'DD/MM/YYYY')";
    const long long ipi =
        conn->selectValue("SELECT NVL(SUM(ROUND(NVL(I.VLR_IPI_ITEM, 0), 2)), 0) * 100" + entradasDoMes)
            .asInt64();
    const long long ipiImportacoes =
        conn->selectValue("SELECT NVL(SUM(ROUND(NVL(I.VLR_IPI_ITEM, 0), 2)), 0) * 100" + entradasDoMes +
                          " AND I.CFOP >= 3000 AND I.CFOP < 4000")
            .asInt64();
    ASSERT_GT(ipiImportacoes, 0) << "the demo month has no import with IPI";
    namespace fs = std::filesystem;
    const fs::path arq = fs::temp_directory_path() / ("dime_demo_" + std::to_string(::getpid()) + ".txt");
    std::vector<std::pair<int, int>> passos;
    {
        platform::TextFileWriter w(arq.string());
        dime::GeraArquivo(d, w, [&](int pos, int max) { passos.emplace_back(pos, max); });
        w.commit();
    }
    const auto l = decltest::linhas(arq);
    fs::remove(arq);
    long long imposto22 = 0, importado22 = 0, credito24 = -1, item030 = -1;
    for (const auto& x : l) {
        if (x.substr(0, 2) == "22") {
            const long long v = std::stoll(x.substr(43, 17));
            imposto22 += v;
            if (x.substr(4, 5) >= "03000" && x.substr(4, 5) < "04000") importado22 += v;
        }
        if (x.substr(0, 7) == "2403030") credito24 = std::stoll(x.substr(7, 17));
        if (x.substr(0, 7) == "5151030") item030 = std::stoll(x.substr(7, 17));
    }
    std::cout << "DIME 51 item 030: " << item030 << " (IPI of the entries " << ipi << ", of the imports "
              << ipiImportacoes << ")\n";
    EXPECT_EQ(item030, ipi);
    EXPECT_EQ(importado22, importacoes);
    EXPECT_EQ(credito24, imposto22);
    ASSERT_FALSE(passos.empty());
    for (std::size_t i = 0; i < passos.size(); ++i)
        EXPECT_EQ(passos[i].first, static_cast<int>(i) + 1);
    EXPECT_EQ(passos.back().first, passos.back().second);
    EXPECT_GT(passos.size(), 10u);
}

} // namespace
