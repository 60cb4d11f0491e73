// Block E of layout "018": the assessment as closed, its adjustment lines with their additional
// information, the per-state ST and DIFAL/FCP assessments, the IPI assessment of an industrial
// establishment, and E110 against the assessment's own summaries on the calculated demo month.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <map>

#include "assessment/apuracao_dados.h"
#include "efd_fixture.h"
#include "erpdb/demo.h"
#include "erpdb/schema.h"
#include "platform/db/query.h"
#include "support/ajustes.h"
#include "support/anteriores.h"

namespace {

using namespace efdtest;
using platform::db::Params;

double Numero(std::string v) {
    std::replace(v.begin(), v.end(), ',', '.');
    return v.empty() ? 0 : std::stod(v);
}

void Fecha(platform::db::Connection& c, std::int64_t apuracao, const std::string& colunas) {
    Params p;
    p.set("id", apuracao);
    c.execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET " + colunas + " WHERE ID_APURACAO_ICMS = :id", p);
}

// The assessment window's summary of the company's November 2024, opened on `resumo`.
void AbreResumo(platform::db::Query& resumo, int empresa, std::int64_t apuracao) {
    resumo.setSql(assessment::kSqlQryResumo);
    resumo.paramByName("DATA_INICIAL").setAsDateTime(platform::DateTime::fromCivil(2024, 11, 1));
    resumo.paramByName("DATA_FINAL").setAsDateTime(platform::DateTime::fromCivil(2024, 11, 30));
    resumo.paramByName("CODIGO_EMPRESA").setAsInteger(empresa);
    resumo.paramByName("ID_APURACAO").setAsInteger(apuracao);
    resumo.open();
}

TEST(EfdBlocoE_018, AssessmentWithAdjustmentLinesAndTheirInformation) {
    erpdb::Fixture f;
    const int a = f.company({.razaoSocial = "Alfa Ltda"});
    const auto apuracao = f.assessment({.empresa = a});
    f.connection().execute(
        "INSERT INTO OBRIX_FIS.TABELA_OBRIGACAO_ICMS (ID_TABELA_OBRIGACAO_ICMS, CODIGO_OBRIGACAO,"
        " DESCRICAO) VALUES (9900, '000', 'ICMS a recolher')");
    Fecha(f.connection(), apuracao,
          "VALOR_SAIDA = 1200, VALOR_ENTRADA = 300, ESTORNO_CREDITO = 10, ESTORNO_DEBITO = 5,"
          " SALDO_CREDOR_PERIODO_ANTERIOR = 50, SALDO_DEVEDOR = 905, DEDUCAO = 5, IMPOSTO_RECOLHER = 900,"
          " SALDO_CREDOR_TRANSPORTAR = 0, DATA_VENCIMENTO_RECOLHER = TO_DATE('09/12/2024', 'DD/MM/YYYY'),"
          " CODIGO_RECEITA_EFD = '100013', ID_TABELA_OBRIGACAO_ICMS = 9900");
    Ajustes aj(f.connection());
    const auto debito = aj.historico({.descricao = "Outros débitos | diversos"});
    const auto credito = aj.historico({.descricao = "Outros créditos", .tipo = "C"});
    const auto semEfd = aj.historico({.descricao = "Fora da EFD", .efdGia = 0});
    const auto d1 = aj.ajuste({.apuracao = apuracao, .historico = debito, .codigo = "SP000099", .valor = 40});
    const auto d2 = aj.ajuste({.apuracao = apuracao,
                               .historico = debito,
                               .codigo = "SP000098",
                               .valor = 20.456}); // stored at the column's two decimals

    aj.ajuste({.apuracao = apuracao, .historico = credito, .codigo = "SP020099", .valor = 30});
    aj.ajuste({.apuracao = apuracao, .historico = semEfd, .codigo = "SP000097", .valor = 999});
    aj.informacao(d1, "DA-1", "PROC-1");
    aj.informacao(d2, "DA-2", "PROC-2");
    TempDir dir;
    Gera(f.connection(), Opcoes(a, apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(arq, "018"), std::vector<std::string>{});
    ComparaAnteriores(f.connection(), Opcoes(a, apuracao, ""), arq);

    EXPECT_EQ(arq.Registros("E001").at(0).Campo(1), "0");
    EXPECT_EQ(arq.Registros("E100").at(0).Campos, (std::vector<std::string>{"E100", "01112024", "30112024"}));
    EXPECT_EQ(
        arq.Registros("E110").at(0).Campos,
        (std::vector<std::string>{"E110", "1200,00", "0,00", "60,46", "10,00", "300,00", "0,00", "30,00",
                                  "5,00", "50,00", "905,00", "5,00", "900,00", "0,00", "0,00"}));
    // Each adjustment line followed by its own additional information; the line outside the EFD
    // is not written.
    std::vector<std::string> ordem;
    for (const auto& l : arq.Linhas)
        if (l.Reg().rfind("E11", 0) == 0) ordem.push_back(l.Reg() + ":" + l.Campo(1));
    EXPECT_EQ(ordem, (std::vector<std::string>{"E110:1200,00", "E111:SP000099", "E112:DA-1", "E111:SP000098",
                                               "E112:DA-2", "E111:SP020099", "E116:000"}));
    EXPECT_EQ(arq.Registros("E111").at(0).Campo(2), "Outros débitos   diversos");
    EXPECT_EQ(arq.Registros("E111").at(1).Campo(3), "20,46");
    EXPECT_EQ(arq.Registros("E112").at(0).Campos,
              (std::vector<std::string>{"E112", "DA-1", "PROC-1", "1", "Processo", "Complemento"}));
    // The ICMS due, with its payment data.
    EXPECT_EQ(
        arq.Registros("E116").at(0).Campos,
        (std::vector<std::string>{"E116", "000", "900,00", "09122024", "100013", "", "", "", "", "112024"}));
    // Without ST or DIFAL assessments: no E200, the company's own state with a line of no movement.
    EXPECT_TRUE(arq.Registros("E200").empty());
    ASSERT_EQ(arq.Registros("E300").size(), 1u);
    EXPECT_EQ(arq.Registros("E300")[0].Campo(1), "SP");
    const auto e310 = arq.Registros("E310").at(0);
    EXPECT_EQ(e310.Campo(1), "0");
    for (std::size_t i = 2; i < e310.Campos.size(); ++i)
        EXPECT_EQ(e310.Campo(i), "0,00") << i;
    // An industrial establishment: E500 and E520 always.
    EXPECT_EQ(arq.Registros("E500").size(), 1u);
    EXPECT_EQ(arq.Registros("E520").at(0).Campo(1), "0,00");
}

// One row per behaviour that changes block E with the assessment, its company or its lines.
TEST(EfdBlocoE_018, WhatTheAssessmentAndItsCompanyDecide) {
    struct Caso {
        const char* nome;
        const char* uf;
        const char* tipo;
        int atividade;
        std::size_t e111, e115, e500;
        const char* e110Debitos;
    };
    const Caso casos[] = {
        // Manual state-fund debits: E115 in a state with its own table, else E111.
        {"MT: fund line as additional information", "MT", "P", 0, 1, 1, 1, "100,00"},
        {"SP: fund line as adjustment", "SP", "P", 0, 2, 0, 1, "100,00"},
        {"not industrial: no IPI", "SP", "P", 1, 2, 0, 0, "100,00"},
        {"partial assessment: zeros, no lines", "SP", "C", 0, 0, 0, 1, "0,00"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        erpdb::Fixture f;
        const int a = f.company({.razaoSocial = "Alfa Ltda", .uf = k.uf});
        const auto apuracao =
            f.assessment({.empresa = a, .tipo = k.tipo, .atividadePreponderante = k.atividade});
        Fecha(f.connection(), apuracao, "VALOR_SAIDA = 100");
        Ajustes aj(f.connection());
        const auto debito = aj.historico({});
        // The state fund is paid outside the assessment: its history says so.
        const auto fundo = aj.historico({.descricao = "Fundo estadual", .extraApuracao = 1});
        aj.ajuste({.apuracao = apuracao, .historico = debito, .codigo = "SP000099", .valor = 10});
        aj.ajuste({.apuracao = apuracao,
                   .historico = fundo,
                   .codigo = "MT050001",
                   .valor = 7,
                   .origem = "F",
                   .observacao = "FEEF do mês"});
        TempDir dir;
        Gera(f.connection(), Opcoes(a, apuracao, (dir / "efd.txt").string()));
        const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt");
        EXPECT_EQ(VerificaArquivoEFD(arq, "018"), std::vector<std::string>{});
        EXPECT_EQ(arq.Registros("E110").at(0).Campo(1), k.e110Debitos);
        EXPECT_EQ(arq.Registros("E111").size(), k.e111);
        EXPECT_EQ(arq.Registros("E115").size(), k.e115);
        if (k.e115) {
            EXPECT_EQ(arq.Registros("E115")[0].Campos,
                      (std::vector<std::string>{"E115", "MT050001", "7,00", "FEEF do mês"}));
        }
        EXPECT_EQ(arq.Registros("E500").size(), k.e500);
        EXPECT_EQ(arq.Registros("E520").size(), k.e500);
        // Block 9 names E500 only when it was written.
        bool conta500 = false;
        for (const auto& l : arq.Registros("9900"))
            conta500 = conta500 || l.Campo(1) == "E500";
        EXPECT_EQ(conta500, k.e500 == 1);
        if (std::string(k.tipo) == "P") {
            // The fund line, summed, as its own obligation with the published defaults.
            const auto e116 = arq.Registros("E116");
            ASSERT_EQ(e116.size(), 1u);
            EXPECT_EQ(e116[0].Campos, (std::vector<std::string>{
                                          "E116", "090", "7,00", "05122024", "9800", "", "", "",
                                          "Fundo estadual", "112024"})); // the fund line's history names it
        }
    }
}

TEST(EfdBlocoE_018, StAndDifalPerStateWithTheirObligations) {
    erpdb::Fixture f;
    const int a = f.company({.razaoSocial = "Alfa Ltda"});
    const auto apuracao = f.assessment({.empresa = a});
    Ajustes aj(f.connection());
    const auto credito = aj.historico({.descricao = "Crédito ST", .tipo = "C"});
    Params p;
    p.set("a", apuracao);
    p.set("h", credito);
    aj.sql(
        "INSERT INTO OBRIX_FIS.TABELA_OBRIGACAO_ICMS (ID_TABELA_OBRIGACAO_ICMS, CODIGO_OBRIGACAO, DESCRICAO)"
        " VALUES (9901, '001', 'ICMS ST')");
    aj.sql("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF, VALOR_SAIDA,"
           " ESTORNO_DEBITO, SALDO_DEVEDOR, IMPOSTO_RECOLHER, ID_TABELA_OBRIGACAO_ICMS, CODIGO_RECEITA_EFD,"
           " DATA_VENCIMENTO_RECOLHER) VALUES (9901, :a, 'RJ', 500, 2, 480, 480, 9901, '100048',"
           " TO_DATE('10/12/2024', 'DD/MM/YYYY'))",
           p);
    aj.sql("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST_ITEM (ID_APURACAO_ICMS_ST_ITEM, ID_APURACAO_ICMS_ST, "
           "ID_HISTORICO_ICMS,"
           " VALOR, CODIGO_AJUSTE) VALUES (9901, 9901, :h, 18, 'RJ120001')",
           p);
    // DIFAL to pay in MG, a poverty fund with a credit carried (never written negative).
    aj.sql("INSERT INTO OBRIX_FIS.APURACAO_DIFAL (ID_APURACAO_DIFAL, ID_APURACAO_ICMS, ORIGEM, UF, "
           "VALOR_SAIDA_DIFAL,"
           " SALDO_DEVEDOR, IMPOSTO_RECOLHER, CODIGO_RECEITA_EFD, DATA_VENCIMENTO_RECOLHER)"
           " VALUES (9901, :a, 'D', 'MG', 75, 75, 75, '100102', TO_DATE('15/12/2024', 'DD/MM/YYYY'))",
           p);
    aj.sql("INSERT INTO OBRIX_FIS.APURACAO_DIFAL (ID_APURACAO_DIFAL, ID_APURACAO_ICMS, ORIGEM, UF, "
           "VALOR_SAIDA_FCP,"
           " SALDO_CREDOR_PERIODO_ANTERIOR, SALDO_DEVEDOR, IMPOSTO_RECOLHER, SALDO_CREDOR_TRANSPORTAR)"
           " VALUES (9902, :a, 'F', 'MG', 3, 10, -7, -7, 7)",
           p);
    aj.sql("INSERT INTO OBRIX_FIS.APURACAO_DIFAL_ITEM (ID_APURACAO_DIFAL_ITEM, ID_APURACAO_DIFAL, "
           "ID_HISTORICO_ICMS,"
           " VALOR, CODIGO_AJUSTE) VALUES (9901, 9901, :h, 4, 'MG220001')",
           p);
    aj.sql("INSERT INTO OBRIX_FIS.APURACAO_DIFAL_ITEM (ID_APURACAO_DIFAL_ITEM, ID_APURACAO_DIFAL, "
           "ID_HISTORICO_ICMS,"
           " VALOR, CODIGO_AJUSTE) VALUES (9902, 9901, :h, 1.5, 'MG220001')",
           p);
    TempDir dir;
    Gera(f.connection(), Opcoes(a, apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(arq, "018"), std::vector<std::string>{});
    ComparaAnteriores(f.connection(), Opcoes(a, apuracao, ""), arq);
    EXPECT_EQ(arq.Registros("E200").at(0).Campos,
              (std::vector<std::string>{"E200", "RJ", "01112024", "30112024"}));
    EXPECT_EQ(arq.Registros("E210").at(0).Campos,
              (std::vector<std::string>{"E210", "1", "0,00", "0,00", "0,00", "20,00", "0,00", "500,00",
                                        "0,00", "0,00", "480,00", "0,00", "480,00", "0,00", "0,00"}));
    EXPECT_EQ(arq.Registros("E220").at(0).Campos,
              (std::vector<std::string>{"E220", "RJ120001", "Crédito ST", "18,00"}));
    EXPECT_EQ(
        arq.Registros("E250").at(0).Campos,
        (std::vector<std::string>{"E250", "001", "480,00", "10122024", "100048", "", "", "", "", "112024"}));
    // Only the state with a DIFAL/FCP assessment (the company's own state is not added beside it).
    EXPECT_EQ(arq.Valores("E300", 1), std::vector<std::string>{"MG"});
    const auto e310 = arq.Registros("E310").at(0);
    EXPECT_EQ(e310.Campo(1), "1");
    EXPECT_EQ(e310.Campo(3), "75,00");  // DIFAL debits
    EXPECT_EQ(e310.Campo(5), "0,00");   // DIFAL credits
    EXPECT_EQ(e310.Campo(6), "5,50");   // other DIFAL credits: its lines
    EXPECT_EQ(e310.Campo(9), "75,00");  // DIFAL to pay
    EXPECT_EQ(e310.Campo(12), "10,00"); // FCP credit brought forward
    EXPECT_EQ(e310.Campo(13), "3,00");
    EXPECT_EQ(e310.Campo(19), "0,00"); // FCP to pay: never negative
    EXPECT_EQ(e310.Campo(20), "7,00"); // FCP credit carried
    EXPECT_EQ(arq.Registros("E311").at(0).Campos,
              (std::vector<std::string>{"E311", "MG220001", "Crédito ST", "5,50"}));
    ASSERT_EQ(arq.Registros("E316").size(), 1u);
    EXPECT_EQ(
        arq.Registros("E316")[0].Campos,
        (std::vector<std::string>{"E316", "003", "75,00", "15122024", "100102", "", "", "", "", "112024"}));
}

// E316 writes the obligation chosen for each state's DIFAL and FCP line in the assessment window;
// a line with none chosen writes the rate differential's "003" and the poverty fund's "006".
TEST(EfdBlocoE_018, E316WritesTheObligationChosenForTheStatesDifalAndFcp) {
    erpdb::Fixture f;
    const int a = f.company({.razaoSocial = "Alfa Ltda"});
    const auto apuracao = f.assessment({.empresa = a});
    Ajustes aj(f.connection());
    aj.sql(
        "INSERT INTO OBRIX_FIS.TABELA_OBRIGACAO_ICMS (ID_TABELA_OBRIGACAO_ICMS, CODIGO_OBRIGACAO, DESCRICAO)"
        " VALUES (9911, '000', 'ICMS a recolher')");
    aj.sql(
        "INSERT INTO OBRIX_FIS.TABELA_OBRIGACAO_ICMS (ID_TABELA_OBRIGACAO_ICMS, CODIGO_OBRIGACAO, DESCRICAO)"
        " VALUES (9912, '090', 'Outras obrigações do ICMS')");
    struct Linha {
        int id;
        const char* origem;
        const char* uf;
        const char* obrigacao; // the id chosen, or NULL
        const char* receita;
        const char* escrito; // E316's COD_OR
    };
    const Linha linhas[] = {
        {9921, "D", "MG", "9911", "100102", "000"},
        {9922, "F", "MG", "9912", "100129", "090"},
        {9923, "D", "SP", "NULL", "100102", "003"},
        {9924, "F", "SP", "NULL", "100129", "006"},
    };
    Params p;
    p.set("a", apuracao);
    for (const Linha& l : linhas)
        aj.sql("INSERT INTO OBRIX_FIS.APURACAO_DIFAL (ID_APURACAO_DIFAL, ID_APURACAO_ICMS, ORIGEM, UF, " +
                   std::string(l.origem[0] == 'D' ? "VALOR_SAIDA_DIFAL" : "VALOR_SAIDA_FCP") +
                   ", SALDO_DEVEDOR, IMPOSTO_RECOLHER, ID_TABELA_OBRIGACAO_ICMS, CODIGO_RECEITA_EFD,"
                   " DATA_VENCIMENTO_RECOLHER) VALUES (" +
                   std::to_string(l.id) + ", :a, '" + l.origem + "', '" + l.uf + "', 10, 10, 10, " +
                   l.obrigacao + ", '" + l.receita + "', TO_DATE('15/12/2024', 'DD/MM/YYYY'))",
               p);
    TempDir dir;
    Gera(f.connection(), Opcoes(a, apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(arq, "018"), std::vector<std::string>{});
    // E316 lines follow their state's E300, in the order of the table.
    std::vector<std::string> escritos, esperados;
    for (const auto& r : arq.Registros("E316"))
        escritos.push_back(r.Campo(4) + " " + r.Campo(1));
    for (const Linha& l : linhas)
        esperados.push_back(std::string(l.receita) + " " + l.escrito);
    EXPECT_EQ(escritos, esperados);
}

// The document adjustments (C197) count in E110 and in the assessment's summary by the code's
// third and fourth characters: other debits ("3", "4", "5") and other credits ("0", "1", "2"),
// each with "0" or "3" to "8"; an ST ("1") or DIFAL ("2") adjustment and an informative code
// count in neither.
TEST(EfdBlocoE_018, DocumentAdjustmentsCountByTheirCodeInE110AndTheSummary) {
    erpdb::Fixture f;
    const int a = f.company({.razaoSocial = "Alfa Ltda", .gerarRegistroC197 = 1});
    const auto apuracao = f.assessment({.empresa = a});
    const auto fornecedor = f.participant({.nome = "Fornecedor Ltda"});
    const auto material = f.item({.nome = "Luvas"});
    struct Linha {
        double valor, aliquota;
        const char* codigo;
    };
    const Linha linhas[] = {
        {100, 6, "SP40000001"}, // other debit: 6,00
        {200, 6, "SP53000002"}, // other debit: 12,00
        {300, 6, "SP10000003"}, // other credit: 18,00
        {150, 4, "SP28000004"}, // other credit: 6,00
        {400, 6, "SP41000005"}, // ST: neither
        {500, 6, "SP42000006"}, // DIFAL: neither
        {100, 6, "SP90090104"}, // informative: neither
        {50, 6, "SP60000007"},  // deduction: 3,00
        {100, 7, "SP70000008"}, // special debit, outside the assessment: 7,00
    };
    std::vector<erpdb::DocumentItemSpec> itens;
    for (const Linha& l : linhas)
        itens.push_back({.material = material,
                         .valorUnitario = l.valor,
                         .cfop = 1556,
                         .aliquotaIcms = 0,
                         .diferencialAliquota = l.aliquota,
                         .codigoAjusteDifal = l.codigo});
    f.document({.empresa = a,
                .saida = false,
                .participante = fornecedor,
                .modelo = "01",
                .observacoesLivro = {"Uso e consumo"},
                .itens = itens});
    TempDir dir;
    Gera(f.connection(), Opcoes(a, apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(arq, "018"), std::vector<std::string>{});
    ComparaAnteriores(f.connection(), Opcoes(a, apuracao, ""), arq);
    EXPECT_EQ(arq.Registros("C197").size(), 9u);
    const auto e110 = arq.Registros("E110").at(0);
    EXPECT_EQ(e110.Campo(2), "18,00"); // VL_AJ_DEBITOS: 6,00 + 12,00
    EXPECT_EQ(e110.Campo(3), "0,00");
    EXPECT_EQ(e110.Campo(6), "24,00"); // VL_AJ_CREDITOS: 18,00 + 6,00
    EXPECT_EQ(e110.Campo(7), "0,00");

    platform::db::Query resumo(f.connection());
    AbreResumo(resumo, a, apuracao);
    auto r = [&](const char* campo) { return resumo.fieldByName(campo).asFloat(); };
    EXPECT_NEAR(r("OUTROS_DEBITOS_ICMS"), 18, 0.005);
    EXPECT_NEAR(r("OUTROS_CREDITO_ICMS"), 24, 0.005);
    EXPECT_NEAR(r("TOTAL_DEBITO_IMPOSTO_ICMS"), 18, 0.005);
    EXPECT_NEAR(r("TOTAL_CREDITO_IMPOSTO_ICMS"), 24, 0.005);
    EXPECT_NEAR(r("SALDO_DEVEDOR_ICMS"), 0, 0.005);
    EXPECT_NEAR(r("SALDOCR_TRANS_SEGUINTE_ICMS"), 6, 0.005);
    EXPECT_NEAR(r("DEDUCAO_ICMS"), 3, 0.005);
    EXPECT_NEAR(r("DEBITOS_EXTRA_APURACAO"), 7, 0.005);

    // Closed with its summary's figures (as "Fechar" stores them), E110 writes the deduction and the
    // special debit, and E116 owes what E110 leaves to pay plus the special debit.
    Params t;
    t.set("id", apuracao);
    t.set("de", r("DEDUCAO_ICMS"));
    t.set("ex", r("DEBITOS_EXTRA_APURACAO"));
    f.connection().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET DEDUCAO = :de, DEBITO_ESPECIAL = :ex WHERE "
                           "ID_APURACAO_ICMS = :id",
                           t);
    Gera(f.connection(), Opcoes(a, apuracao, (dir / "efd2.txt").string()));
    const ArquivoEFD fechado = LeArquivoEFD(dir / "efd2.txt", "018");
    const auto e110f = fechado.Registros("E110").at(0);
    EXPECT_EQ(e110f.Campo("VL_TOT_DED"), "3,00");
    EXPECT_EQ(e110f.Campo("DEB_ESP"), "7,00");
    const auto e116 = fechado.Registros("E116");
    ASSERT_EQ(e116.size(), 1u);
    EXPECT_EQ(e116[0].Campo("VL_OR"), "7,00");
    // The rate differential's revenue code, without one in the book parameters, is the published
    // default, in the older codes as well (one code table for every layout).
    EXPECT_EQ(e116[0].Campo("COD_OR"), "090");
    EXPECT_EQ(e116[0].Campo("COD_REC"), "1141");
    EXPECT_EQ(e116[0].Campo("DT_VCTO"), "10122024");
    ComparaAnteriores(f.connection(), Opcoes(a, apuracao, ""), fechado);
}

// A period closed by a program that did not store the special debit: the upgrade leaves its
// DEBITO_ESPECIAL unknown (never 0), the module stores its summary's figure when it receives the
// database, and E110 DEB_ESP and E116 then carry it (100,00 at 7 %: 7,00).
TEST(EfdBlocoE_018, APeriodClosedBeforeTheSpecialDebitWasStoredGetsItsFigure) {
    erpdb::Fixture f;
    auto& c = f.connection();
    const int a = f.company({.razaoSocial = "Alfa Ltda", .gerarRegistroC197 = 1});
    const auto apuracao = f.assessment({.empresa = a, .fechada = true});
    const auto aberta = f.assessment({.empresa = a, .mes = 12});
    f.document({.empresa = a,
                .saida = false,
                .participante = f.participant({.nome = "Fornecedor Ltda"}),
                .modelo = "01",
                .observacoesLivro = {"Uso e consumo"},
                .itens = {{.material = f.item({.nome = "Luvas"}),
                           .valorUnitario = 100,
                           .cfop = 1556,
                           .aliquotaIcms = 0,
                           .diferencialAliquota = 7,
                           .codigoAjusteDifal = "SP70000008"}}});
    // The database of the older program: no column (nor the triggers that round it), an older
    // version.
    auto sqlite = [&](const std::string& sql, std::vector<std::string>* linhas = nullptr) {
        char* erro = nullptr;
        const int rc = sqlite3_exec(
            c.sqliteHandle(), sql.c_str(),
            [](void* v, int, char** valores, char**) {
                if (v) static_cast<std::vector<std::string>*>(v)->push_back(valores[0]);
                return 0;
            },
            linhas, &erro);
        EXPECT_EQ(rc, SQLITE_OK) << (erro ? erro : "") << " " << sql;
        sqlite3_free(erro);
    };
    std::vector<std::string> gatilhos;
    sqlite(
        "SELECT name FROM OBRIX.sqlite_master WHERE type = 'trigger' AND tbl_name = 'OBRIX_FIS.APURACAO_ICMS'"
        " AND sql LIKE '%DEBITO_ESPECIAL%'",
        &gatilhos);
    for (const auto& g : gatilhos)
        sqlite("DROP TRIGGER OBRIX.\"" + g + "\"");
    sqlite("ALTER TABLE OBRIX.\"OBRIX_FIS.APURACAO_ICMS\" DROP COLUMN DEBITO_ESPECIAL");
    sqlite("UPDATE OBRIX.VERSAO_SCHEMA SET VERSAO = 6");
    ASSERT_EQ(erpdb::applySchema(c), erpdb::SchemaAction::Upgraded);
    const std::string debito =
        "SELECT DEBITO_ESPECIAL FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = ";
    EXPECT_TRUE(c.selectValue(debito + std::to_string(apuracao)).isNull());

    // The closed period only; the open one is stored by its closing.
    EXPECT_EQ(assessment::GravaDebitosEspeciaisNaoGravados(c), 1);
    EXPECT_NEAR(c.selectValue(debito + std::to_string(apuracao)).asFloat(), 7, 0.001);
    EXPECT_TRUE(c.selectValue(debito + std::to_string(aberta)).isNull());
    EXPECT_EQ(assessment::GravaDebitosEspeciaisNaoGravados(c), 0);

    TempDir dir;
    Gera(c, Opcoes(a, apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt", "018");
    EXPECT_EQ(arq.Registros("E110").at(0).Campo("DEB_ESP"), "7,00");
    const auto e116 = arq.Valores("E116", "VL_OR");
    EXPECT_EQ(e116, std::vector<std::string>{"7,00"});
}

// The demo month of the São Paulo group calculated as the assessment calculates it and closed
// with its summary's totals: E110 is the summary, line for line.
TEST(EfdBlocoE_018, E110IsTheAssessmentsSummaryOnTheDemoMonth) {
    auto c = BancoDemo({.documents = 300});
    const int empresa = erpdb::kDemoCompanies[0];
    const auto apuracao = ApuracaoDemo(*c, empresa);
    Params p;
    p.set("e", empresa);
    p.set("i", platform::DateTime::fromCivil(2024, 11, 1));
    p.set("f", platform::DateTime::fromCivil(2024, 11, 30));
    p.set("id", apuracao);
    c->execute(
        "BEGIN OBRIX_FIS.PKG_APURACAO_ICMS.GERAR_APURACAO_ICMS(p_codigo_empresa => :e, p_data_inicio => :i,"
        " p_data_final => :f, p_id_apuracao_icms => :id, p_id_apuracao_parcial => 0,"
        " p_consolidar_empresa_cnpj => 1); END;",
        p);
    platform::db::Query resumo(*c);
    AbreResumo(resumo, empresa, apuracao);
    auto r = [&](const char* campo) { return std::round(resumo.fieldByName(campo).asFloat() * 100) / 100; };
    ASSERT_GT(r("VALOR_IMPOSTO_ICMS_DEBITO"), 0);
    // The closing copies the summary's totals into the assessment row.
    Params t;
    t.set("id", apuracao);
    t.set("sa", r("VALOR_IMPOSTO_ICMS_DEBITO"));
    t.set("en", r("VALOR_IMPOSTO_ICMS_CREDITO"));
    t.set("ec", r("ESTORNOS_CREDITO_ICMS"));
    t.set("ed", r("ESTORNOS_DEBITO_ICMS"));
    t.set("an", r("SALDO_CREDOR_ICMS"));
    t.set("sd", r("SALDO_DEVEDOR_ICMS"));
    t.set("de", r("DEDUCAO_ICMS"));
    t.set("ir", r("IMPOSTO_RECOLHER_ICMS"));
    t.set("sc", r("SALDOCR_TRANS_SEGUINTE_ICMS"));
    c->execute(
        "UPDATE OBRIX_FIS.APURACAO_ICMS SET VALOR_SAIDA = :sa, VALOR_ENTRADA = :en, ESTORNO_CREDITO = :ec,"
        " ESTORNO_DEBITO = :ed, SALDO_CREDOR_PERIODO_ANTERIOR = :an, SALDO_DEVEDOR = :sd, DEDUCAO = :de,"
        " IMPOSTO_RECOLHER = :ir, SALDO_CREDOR_TRANSPORTAR = :sc WHERE ID_APURACAO_ICMS = :id",
        t);
    TempDir dir;
    Gera(*c, Opcoes(empresa, apuracao, (dir / "efd.txt").string()));
    const ArquivoEFD arq = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(arq, "018"), std::vector<std::string>{});
    const auto e110 = arq.Registros("E110").at(0);
    auto v = [&](std::size_t i) { return Numero(e110.Campo(i)); };
    EXPECT_NEAR(v(1), r("VALOR_IMPOSTO_ICMS_DEBITO"), 0.005);
    EXPECT_NEAR(v(2) + v(3), r("OUTROS_DEBITOS_ICMS"), 0.005);
    EXPECT_NEAR(v(4), r("ESTORNOS_CREDITO_ICMS"), 0.005);
    EXPECT_NEAR(v(5), r("VALOR_IMPOSTO_ICMS_CREDITO"), 0.005);
    EXPECT_NEAR(v(6) + v(7), r("OUTROS_CREDITO_ICMS"), 0.005);
    EXPECT_NEAR(v(8), r("ESTORNOS_DEBITO_ICMS"), 0.005);
    EXPECT_NEAR(v(9), r("SALDO_CREDOR_ICMS"), 0.005);
    EXPECT_NEAR(v(10), r("SALDO_DEVEDOR_ICMS"), 0.005);
    EXPECT_NEAR(v(11), r("DEDUCAO_ICMS"), 0.005);
    EXPECT_NEAR(v(12), r("IMPOSTO_RECOLHER_ICMS"), 0.005);
    EXPECT_NEAR(v(12), std::max(0.0, v(10) - v(11)), 0.005);
    EXPECT_NEAR(v(13), r("SALDOCR_TRANS_SEGUINTE_ICMS"), 0.005);
    // The adjustment totals are the sums of the E111 lines of each kind (the code's fourth
    // character: other debits, credit reversals, other credits, debit reversals), as the
    // validator checks them.
    std::map<char, double> soma;
    for (const auto& l : arq.Registros("E111"))
        if (l.Campo(1).size() == 8 && l.Campo(1)[2] == '0') soma[l.Campo(1)[3]] += Numero(l.Campo(3));
    for (const auto& [tipo, campo] : {std::pair<char, std::size_t>{'0', 3}, {'1', 4}, {'2', 7}, {'3', 8}})
        EXPECT_NEAR(soma[tipo], v(campo), 0.005) << "kind " << tipo;
}

} // namespace
