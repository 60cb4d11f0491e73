#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "assessment/apuracao_dados.h"
#include "erpdb/fixture.h"
#include "erpdb/packages_apuracao.h"
#include "platform/core/errors.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/sqlfiles.h"
#include "platform/db/updatesql.h"

OBX_SQL_CATALOG(parcial);

namespace {

using platform::DateTime;
using platform::Variant;
using platform::db::Params;
using platform::db::Query;

DateTime dia(int a, int m, int d) {
    return DateTime::fromCivil(a, m, d);
}

class Apuracao : public ::testing::Test {
protected:
    platform::db::Connection& c() { return f.connection(); }
    std::int64_t count(const std::string& sql, Params p = {}) { return c().selectValue(sql, p).asInt64(); }
    void historico(int id, const char* tipo, int estorno, int extra = 0, int efdGia = 1) {
        Params p;
        p.set("id", id);
        p.set("tipo", tipo);
        p.set("estorno", estorno);
        p.set("extra", extra);
        p.set("gia", efdGia);
        c().execute("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO, "
                    "EXTRA_APURACAO, EFD_GIA)"
                    " VALUES (:id, 'Histórico ' || :id, :tipo, :estorno, :extra, :gia)",
                    p);
        c().execute("INSERT INTO OBRIX_FIS.HISTORICO_IPI (ID_HISTORICO_IPI, DESCRICAO, TIPO, ESTORNO)"
                    " VALUES (:id, 'IPI ' || :id, :tipo, :estorno)",
                    p);
    }
    std::int64_t linhaIcms(std::int64_t apur, int hist, double valor, const Variant& origem = Variant("M"),
                           const Variant& copia = Variant()) {
        Params p;
        auto id = c().selectValue("SELECT OBRIX_FIS.SQ_APURACAO_ICMS_ITEM.NEXTVAL FROM DUAL").asInt64();
        p.set("id", id);
        p.set("apur", apur);
        p.set("hist", hist);
        p.set("valor", valor);
        p.set("origem", origem);
        p.set("copia", copia);
        c().execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, "
                    "ID_HISTORICO_ICMS,"
                    " VALOR, ORIGEM, ID_APURACAO_ICMS_ITEM_PARCIAL) VALUES (:id, :apur, :hist, :valor, "
                    ":origem, :copia)",
                    p);
        return id;
    }
    void linhaIpi(std::int64_t apur, int hist, double valor) {
        Params p;
        p.set("id", c().selectValue("SELECT OBRIX_FIS.SQ_APURACAO_IPI_ITEM.NEXTVAL FROM DUAL").asInt64());
        p.set("apur", apur);
        p.set("hist", hist);
        p.set("valor", valor);
        c().execute("INSERT INTO OBRIX_FIS.APURACAO_IPI_ITEM (ID_APURACAO_IPI_ITEM, ID_APURACAO_IPI, "
                    "ID_HISTORICO_IPI, VALOR)"
                    " VALUES (:id, :apur, :hist, :valor)",
                    p);
    }
    void parcial(std::int64_t principal, std::int64_t parcialId) {
        Params p;
        p.set("a", principal);
        p.set("b", parcialId);
        c().execute("INSERT INTO OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS (ID_RELACIONAMENTO_APURACAO,"
                    " ID_APURACAO_ICMS_PRINCIPAL, ID_APURACAO_ICMS_PARCIAL)"
                    " VALUES (OBRIX_FIS.SQ_RELACIONA_APURACAO_ICMS.NEXTVAL, :a, :b)",
                    p);
    }
    // A partial assessment row of the company over [d1, d2] linked to the principal.
    std::int64_t novaParcial(int empresa, std::int64_t principal, DateTime d1, DateTime d2) {
        auto id = c().selectValue("SELECT OBRIX_FIS.SQ_APURACAO_ICMS.NEXTVAL FROM DUAL").asInt64();
        Params p;
        p.set("id", id);
        p.set("emp", empresa);
        p.set("d1", d1);
        p.set("d2", d2);
        c().execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS (ID_APURACAO_ICMS, CODIGO_EMPRESA, TIPO, "
                    "DATA_INICIAL, DATA_FINAL)"
                    " VALUES (:id, :emp, 'P', :d1, :d2)",
                    p);
        parcial(principal, id);
        return id;
    }
    void saldoCredor(std::int64_t apur, double icms, double ipi) {
        Params p;
        p.set("id", apur);
        p.set("icms", icms);
        p.set("ipi", ipi);
        c().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET SALDO_CREDOR_TRANSPORTAR = :icms WHERE "
                    "ID_APURACAO_ICMS = :id",
                    p);
        c().execute(
            "UPDATE OBRIX_FIS.APURACAO_IPI SET SALDO_CREDOR_TRANSPORTAR = :ipi WHERE ID_APURACAO_IPI = :id",
            p);
    }
    // An outgoing or incoming document with one item of the given value at 18 % ICMS and 10 % IPI.
    void documento(int empresa, bool saida, double valor, int cfop, const char* uf = "SP",
                   const char* situacao = "A", DateTime data = dia(2024, 11, 5)) {
        auto part = f.participant({.uf = uf});
        f.document(
            {.empresa = empresa,
             .saida = saida,
             .participante = part,
             .emissao = data,
             .situacaoNfe = situacao,
             .itens = {
                 {.valorUnitario = valor, .cfop = cfop, .cstIpi = saida ? "50" : "00", .aliquotaIpi = 10}}});
    }
    // The own-operations summary of November 2024 of the company's assessment, open in `q`.
    void abreResumo(Query& q, int empresa, std::int64_t apuracao) {
        q.setSql(assessment::kSqlQryResumo);
        q.paramByName("DATA_INICIAL").setAsDateTime(dia(2024, 11, 1));
        q.paramByName("DATA_FINAL").setAsDateTime(dia(2024, 11, 30));
        q.paramByName("CODIGO_EMPRESA").setAsInteger(empresa);
        q.paramByName("ID_APURACAO").setAsInteger(apuracao);
        q.open();
    }
    erpdb::Fixture f;
};

TEST(VersoesLeiaute, EfdCodeFollowsTheOfficialTableByPeriod) {
    struct Caso {
        DateTime data;
        const char* versao;
    } casos[] = {
        {dia(2008, 12, 31), "002"}, {dia(2009, 1, 1), "002"},   {dia(2010, 6, 1), "003"},
        {dia(2011, 12, 31), "004"}, {dia(2012, 6, 30), "005"},  {dia(2012, 7, 1), "006"},
        {dia(2013, 1, 1), "007"},   {dia(2016, 5, 1), "010"},   {dia(2019, 1, 1), "013"},
        {dia(2020, 3, 1), "014"},   {dia(2023, 12, 31), "017"}, {dia(2024, 1, 1), "018"},
        {dia(2024, 12, 31), "018"}, {dia(2026, 1, 1), "018"},
    };
    for (const auto& k : casos)
        EXPECT_EQ(erpdb::versaoEfdFiscal(k.data), k.versao) << k.data.civil().year;
    EXPECT_EQ(erpdb::versaoPgvat(dia(2024, 1, 1)), "01");
    EXPECT_EQ(erpdb::vencimentoFundeinfra(0, dia(2024, 12, 31)), dia(2025, 1, 10));
    EXPECT_EQ(erpdb::vencimentoFundeinfra(31, dia(2024, 1, 31)), dia(2024, 2, 29));
}

TEST_F(Apuracao, PeriodListShowsOneRowPerGroupAndTheCompanysOwnPeriods) {
    int a = f.company(
        {.razaoSocial = "Alfa Matriz", .cnpj = "11222333000181", .inscricaoEstadual = "110042490114"});
    int b = f.company(
        {.razaoSocial = "Alfa Filial", .cnpj = "11222333000181", .inscricaoEstadual = "110042490114"});
    int g = f.company({.razaoSocial = "Gama Ltda", .uf = "SP"});
    auto out = f.assessment({.empresa = a, .ano = 2024, .mes = 10});
    auto nov = f.assessment({.empresa = a, .ano = 2024, .mes = 11});
    novaParcial(a, nov, dia(2024, 11, 1), dia(2024, 11, 15));
    f.assessment({.empresa = b, .ano = 2024, .mes = 11});
    f.assessment({.empresa = g, .ano = 2023, .mes = 6});

    Query emp(c());
    emp.setSql(assessment::kSqlQryEmpresa);
    emp.open();
    ASSERT_EQ(emp.recordCount(), 2);
    EXPECT_EQ(emp.fieldByName("CODIGO_EMPRESA").asInteger(), a);
    EXPECT_EQ(emp.fieldByName("QTDE_CGC").asInteger(), 2);
    EXPECT_EQ(emp.fieldByName("LISTA_EMPRESA").asString(), std::to_string(a) + "," + std::to_string(b));
    EXPECT_EQ(emp.fieldByName("CGC").asString(), "11.222.333/0001-81");
    EXPECT_EQ(emp.fieldByName("RAZAO_SOCIAL").asString(),
              "(CNPJ: 11.222.333/0001-81, IE: 110.042.490.114) Alfa Matriz");
    EXPECT_EQ(emp.fieldByName("CGC_IE").asString(), "11.222.333/0001-81 / 110.042.490.114");
    emp.next();
    EXPECT_EQ(emp.fieldByName("CODIGO_EMPRESA").asInteger(), g);
    EXPECT_EQ(emp.fieldByName("QTDE_CGC").asInteger(), 1);

    Query lista(c());
    lista.setSql(assessment::kSqlMainTable);
    lista.paramByName("codigo_empresa").setAsFloat(a);
    lista.open();
    ASSERT_EQ(lista.recordCount(), 2); // the partial is left out, the other company's row too
    EXPECT_EQ(lista.fieldByName("ID_APURACAO_ICMS").asInt64(), nov);
    EXPECT_EQ(lista.fieldByName("VERSAO_EFD").asString(), "018");
    EXPECT_EQ(lista.fieldByName("VERSAO_PGVAT").asString(), "01");
    EXPECT_EQ(lista.fieldByName("GERA_BLOCO_1010").asString(), "Não");
    lista.next();
    EXPECT_EQ(lista.fieldByName("ID_APURACAO_ICMS").asInt64(), out);
}

TEST_F(Apuracao, MonthAvailabilityAndTheMonthOfANewPeriod) {
    int a = f.company();
    auto nov = f.assessment({.empresa = a, .ano = 2024, .mes = 11});
    f.assessment({.empresa = a, .ano = 2024, .mes = 8});
    int vazia = f.company();
    novaParcial(a, nov, dia(2024, 12, 20), dia(2024, 12, 31)); // a partial occupies its days

    struct Caso {
        DateTime data;
        bool livre;
    } casos[] = {{dia(2024, 11, 30), false},
                 {dia(2024, 10, 15), true},
                 {dia(2024, 12, 1), false},
                 {dia(2024, 8, 1), false},
                 {dia(2025, 1, 1), true}};
    for (const auto& k : casos)
        EXPECT_EQ(assessment::VerificaSeDataDisponivel(c(), a, k.data), k.livre) << k.data.civil().month;
    EXPECT_TRUE(
        assessment::VerificaSeDataDisponivel(c(), a, dia(2024, 11, 3), nov)); // the row itself left out

    EXPECT_EQ(assessment::BuscaPeriodoCadastrar(c(), vazia, dia(2024, 11, 20)), dia(2024, 11, 20));
    EXPECT_EQ(assessment::BuscaPeriodoCadastrar(c(), a, dia(2024, 10, 20)), dia(2024, 10, 20));
    // The current month is taken: the month after the latest period, earlier gaps ignored.
    EXPECT_EQ(assessment::BuscaPeriodoCadastrar(c(), a, dia(2024, 11, 20)), dia(2025, 1, 20));
}

TEST_F(Apuracao, NewPeriodCarriesTheLatestPeriodsOptions) {
    int a = f.company();
    c().execute("UPDATE OBRIX_FIS.EMPRESA SET GERA_BLOCO_1400 = 1");
    historico(7, "D", 0);
    auto ant = f.assessment({.empresa = a, .ano = 2024, .mes = 10, .atividadePreponderante = 2});
    c().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET ID_ENTIDADE_ESCRITORIO = 0, ID_HISTORICO_ICMS = 7,"
                " GERA_BLOCO_1400 = 0, SAIDA_REGISTRO_E111 = 1");

    Query q(c());
    q.setSql(assessment::kSqlMainTable);
    q.setCachedUpdates(true);
    q.paramByName("codigo_empresa").setAsFloat(a);
    q.open();
    q.insert();
    assessment::PreencheNovoPeriodo(c(), q, a, dia(2024, 10, 9));
    EXPECT_GT(q.fieldByName("ID_APURACAO_ICMS").asInt64(), ant);
    EXPECT_EQ(q.fieldByName("DATA_INICIAL").asDateTime(), dia(2024, 11, 1));
    EXPECT_EQ(q.fieldByName("DATA_FINAL").asDateTime(), dia(2024, 11, 30));
    EXPECT_EQ(q.fieldByName("TIPO").asString(), "P");
    EXPECT_EQ(q.fieldByName("ATIVIDADE_PREPONDERANTE").asInteger(), 2);
    EXPECT_EQ(q.fieldByName("CRC_CONTADOR").asString(), "SP-123456/O-1");
    EXPECT_TRUE(q.fieldByName("ID_ENTIDADE_ESCRITORIO").isNull()); // 0 is not carried
    EXPECT_EQ(q.fieldByName("ID_HISTORICO_ICMS").asInteger(), 7);
    EXPECT_EQ(q.fieldByName("DESCRICAO_HISTORICO_ICMS").asString(), "Histórico 7");
    EXPECT_EQ(q.fieldByName("GERA_BLOCO_1400").asInteger(), 1); // the company's switch wins
    EXPECT_EQ(q.fieldByName("SAIDA_REGISTRO_E111").asInteger(), 1);
    EXPECT_EQ(q.fieldByName("GERA_BLOCO_K").asInteger(), 0);
    EXPECT_EQ(q.fieldByName("TOTAL_DEBITO").asFloat(), 0.0);
    EXPECT_EQ(q.fieldByName("VERSAO_EFD").asString(), "018");
    EXPECT_EQ(q.fieldByName("PERFIL_EFD").asString(), "A");
    q.cancel();
}

TEST_F(Apuracao, SavingRefusesOverlapsOnInsertAndUpdateAndChecksTheReturnHistory) {
    int a = f.company();
    historico(5, "C", 0);
    historico(6, "D", 1);
    historico(8, "D", 0);
    auto out = f.assessment({.empresa = a, .ano = 2024, .mes = 10});
    auto nov = f.assessment({.empresa = a, .ano = 2024, .mes = 11});
    c().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET DEVOLUCAO_SAIDA_DEBITO_E110 = 0");

    Query q(c());
    q.setSql(assessment::kSqlMainTable);
    q.setCachedUpdates(true);
    q.paramByName("codigo_empresa").setAsFloat(a);
    q.open();
    ASSERT_TRUE(q.locate("ID_APURACAO_ICMS", Variant(nov)));
    q.edit();
    auto r = assessment::ValidaPeriodo(c(), q, false, true);
    EXPECT_FALSE(r) << r->mensagem; // the row does not overlap itself
    EXPECT_EQ(q.fieldByName("ANO").asInteger(), 2024);
    EXPECT_EQ(q.fieldByName("MES").asInteger(), 11);
    EXPECT_EQ(q.fieldByName("GERA_BLOCO_K").asInteger(), 1);

    q.fieldByName("DATA_INICIAL").setValue(Variant(dia(2024, 10, 1))); // moved onto October
    r = assessment::ValidaPeriodo(c(), q, false, true);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, "Existem apurações no período informado, Verifique!");
    q.cancel();

    q.insert();
    assessment::PreencheNovoPeriodo(c(), q, a, dia(2024, 12, 2));
    EXPECT_FALSE(assessment::ValidaPeriodo(c(), q, true, false));
    q.fieldByName("DATA_INICIAL").setValue(Variant(dia(2024, 11, 15)));
    r = assessment::ValidaPeriodo(c(), q, true, false);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, "Existem apurações no período informado, Verifique!");
    q.fieldByName("DATA_INICIAL").setValue(Variant(dia(2024, 12, 1)));

    struct Caso {
        Variant historico;
        std::string mensagem;
    } casos[] = {
        {Variant(), "O Histórico da Devoluções de Saída deve ser informado."},
        {Variant(99), "Código Histórico 99 inválido ou não cadastrado."},
        {Variant(5), "Atenção! O Histórico \"Histórico 5\" Não é do tipo \"Débito\"."},
        {Variant(6), "Atenção! O Histórico \"Histórico 6\" Não pode ser do tipo \"Estorno\"."},
        {Variant(8), ""},
    };
    q.fieldByName("DEVOLUCAO_SAIDA_DEBITO_E110").setValue(Variant(1));
    q.fieldByName("DEVOLUCAO_SAIDA_CREDITO_E110").setValue(Variant(1));
    for (const auto& k : casos) {
        q.fieldByName("ID_HISTORICO_ICMS").setValue(k.historico);
        r = assessment::ValidaPeriodo(c(), q, true, false);
        EXPECT_EQ(r ? r->mensagem : std::string(), k.mensagem);
    }
    EXPECT_EQ(q.fieldByName("DESCRICAO_HISTORICO_ICMS").asString(), "Histórico 8");

    // The accountant's CRC: its number, with letters and separators, at most 15 characters.
    const struct {
        const char* crc;
        bool valido;
    } crcs[] = {{"SP-123456/O-1", true}, {"1SP123456/O-5", true},      {"123456", true},     {"abc", false},
                {"SP-12", false},        {"SP-123456/O-1-XYZ", false}, {"SP-1234;56", false}};
    for (const auto& k : crcs) {
        q.fieldByName("CRC_CONTADOR").setValue(Variant(std::string(k.crc)));
        r = assessment::ValidaPeriodo(c(), q, true, false);
        EXPECT_EQ(r && r->mensagem.find("O CRC do contador") != std::string::npos, !k.valido) << k.crc;
    }
    q.fieldByName("CRC_CONTADOR").setValue(Variant());
    r = assessment::ValidaPeriodo(c(), q, true, false);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mensagem, "É obrigatório informar o crc do contador! Verifique!");
    q.fieldByName("CRC_CONTADOR").setValue(Variant(std::string("SP-123456/O-1")));
    // The revenue code of the own ICMS: the state's form, refused naming its field.
    for (const char* receita : {"046 2", "ICMS", "046-22"}) {
        q.fieldByName("CODIGO_RECEITA_EFD").setValue(Variant(std::string(receita)));
        r = assessment::ValidaPeriodo(c(), q, true, false);
        ASSERT_TRUE(r) << receita;
        EXPECT_EQ(r->mensagem.rfind("O Código Receita \"" + std::string(receita) + "\"", 0), 0u)
            << r->mensagem;
        EXPECT_EQ(r->foco, "dbeCodigoReceita");
    }
    for (const char* receita : {"046-2", "100102", ""}) {
        q.fieldByName("CODIGO_RECEITA_EFD").setValue(Variant(std::string(receita)));
        r = assessment::ValidaPeriodo(c(), q, true, false);
        EXPECT_FALSE(r) << receita << ": " << r->mensagem;
    }
    q.cancel();
    (void)out;
}

struct CasoResumo {
    const char* nome;
    double saida, entrada;         // document values (ICMS 18 %, IPI 10 %)
    double outrosDebitos, deducao; // hand lines of the assessment
    double saldoAnteriorIcms, saldoAnteriorIpi;
    double deducaoIpi;
    // expected
    double saldoDevedor, recolher, credorTransportar;
    double recolherIpi, credorIpi;
};

void PrintTo(const CasoResumo& c, std::ostream* os) {
    *os << c.nome;
}

class Resumo : public Apuracao, public ::testing::WithParamInterface<CasoResumo> {};

TEST_P(Resumo, OwnOperationsAndIpiFigures) {
    const auto& k = GetParam();
    int a = f.company();
    historico(1, "D", 0);
    historico(2, "E", 0);
    auto ant = f.assessment({.empresa = a, .ano = 2024, .mes = 10});
    saldoCredor(ant, k.saldoAnteriorIcms, k.saldoAnteriorIpi);
    auto apur = f.assessment({.empresa = a, .ano = 2024, .mes = 11});
    if (k.saida) documento(a, true, k.saida, 5102);
    if (k.entrada) documento(a, false, k.entrada, 1102);
    if (k.outrosDebitos) linhaIcms(apur, 1, k.outrosDebitos);
    if (k.deducao) linhaIcms(apur, 2, k.deducao);
    if (k.deducaoIpi) linhaIpi(apur, 2, k.deducaoIpi);

    Query q(c());
    q.setSql(assessment::kSqlQryResumo);
    q.paramByName("DATA_INICIAL").setAsDateTime(dia(2024, 11, 1));
    q.paramByName("DATA_FINAL").setAsDateTime(dia(2024, 11, 30));
    q.paramByName("CODIGO_EMPRESA").setAsInteger(a);
    q.paramByName("ID_APURACAO").setAsInteger(apur);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    auto v = [&](const char* n) { return q.fieldByName(n).asFloat(); };
    EXPECT_NEAR(v("VALOR_IMPOSTO_ICMS_DEBITO"), k.saida * 0.18, 0.005);
    EXPECT_NEAR(v("VALOR_IMPOSTO_ICMS_CREDITO"), k.entrada * 0.18, 0.005);
    EXPECT_NEAR(v("SALDO_CREDOR_ICMS"), k.saldoAnteriorIcms, 0.005);
    EXPECT_NEAR(v("TOTAL_DEBITO_IMPOSTO_ICMS"), k.saida * 0.18 + k.outrosDebitos, 0.005);
    EXPECT_NEAR(v("TOTAL_CREDITO_IMPOSTO_ICMS"), k.entrada * 0.18 + k.saldoAnteriorIcms, 0.005);
    EXPECT_NEAR(v("DEDUCAO_ICMS"), k.deducao, 0.005);
    EXPECT_NEAR(v("SALDO_DEVEDOR_ICMS"), k.saldoDevedor, 0.005);
    EXPECT_NEAR(v("IMPOSTO_RECOLHER_ICMS"), k.recolher, 0.005);
    EXPECT_NEAR(v("SALDOCR_TRANS_SEGUINTE_ICMS"), k.credorTransportar, 0.005);
    EXPECT_NEAR(v("IMPOSTO_RECOLHER_IPI"), k.recolherIpi, 0.005);
    EXPECT_NEAR(v("SALDOCR_TRANS_SEGUINTE_IPI"), k.credorIpi, 0.005);
    EXPECT_EQ(v("DEVOLUCAO_ICMS"), 0.0);
}

// saida 1000 -> ICMS 180, IPI 100; entrada 500 -> ICMS 90, IPI 50.
INSTANTIATE_TEST_SUITE_P(
    Casos, Resumo,
    ::testing::Values(CasoResumo{"debito", 1000, 500, 0, 0, 0, 0, 0, 90, 90, 0, 50, 0},
                      CasoResumo{"outros_debitos_e_deducao", 1000, 500, 20, 10, 0, 0, 0, 110, 100, 0, 50, 0},
                      CasoResumo{"credito_anterior", 1000, 500, 0, 0, 40, 30, 0, 50, 50, 0, 20, 0},
                      CasoResumo{"credito_anterior_maior", 1000, 500, 0, 0, 200, 80, 0, 0, 0, 110, 0, 30},
                      CasoResumo{"deducao_acima_do_saldo", 1000, 500, 0, 150, 0, 0, 70, 90, 0, 0, 0, 0},
                      CasoResumo{"sem_documentos", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
    [](const auto& caso) { return std::string(caso.param.nome); });

TEST_F(Apuracao, BalanceBroughtForwardComesFromThePreviousPrincipalOfBothTaxes) {
    int a = f.company();
    auto outubro = f.assessment({.empresa = a, .ano = 2024, .mes = 10});
    saldoCredor(outubro, 30, 20);
    // A partial of October with larger balances, and its IPI row, is not the month's balance.
    auto parcialOutubro = novaParcial(a, outubro, dia(2024, 10, 1), dia(2024, 10, 15));
    c().execute(
        "INSERT INTO OBRIX_FIS.APURACAO_IPI (ID_APURACAO_IPI, CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL)"
        " VALUES (" +
        std::to_string(parcialOutubro) + ", " + std::to_string(a) +
        ", TO_DATE('01/10/2024', 'DD/MM/YYYY'), TO_DATE('15/10/2024', 'DD/MM/YYYY'))");
    saldoCredor(parcialOutubro, 900, 800);
    auto novembro = f.assessment({.empresa = a, .ano = 2024, .mes = 11});
    Query q(c());
    abreResumo(q, a, novembro);
    EXPECT_DOUBLE_EQ(q.fieldByName("SALDO_CREDOR_ICMS").asFloat(), 30);
    EXPECT_DOUBLE_EQ(q.fieldByName("SALDO_CREDOR_IPI").asFloat(), 20);
}

TEST_F(Apuracao, SummaryAndCalculationCountTheSameDaysFromTheFirstToTheEndOfTheLast) {
    int a = f.company();
    auto apur = f.assessment({.empresa = a, .ano = 2024, .mes = 11});
    // 30/11 at 23:30 is in the month; 01/12 at midnight is not; 01/11 at midnight is.
    documento(a, true, 1000, 5102, "SP", "A", DateTime::fromJulian(dia(2024, 11, 30).julian() + 23.5 / 24));
    documento(a, true, 500, 5102, "SP", "A", dia(2024, 12, 1));
    documento(a, false, 100, 1102, "SP", "A", dia(2024, 11, 1));
    documento(a, false, 300, 1102, "SP", "A", DateTime::fromJulian(dia(2024, 10, 31).julian() + 23.9 / 24));
    Query q(c());
    abreResumo(q, a, apur);
    // ICMS at 18 %: 1.000,00 out, 100,00 in.
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_IMPOSTO_ICMS_DEBITO").asFloat(), 180);
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_IMPOSTO_ICMS_CREDITO").asFloat(), 18);
    Params p;
    p.set("e", a);
    p.set("i", dia(2024, 11, 1));
    p.set("f", dia(2024, 11, 30));
    p.set("id", apur);
    c().execute(
        "BEGIN OBRIX_FIS.PKG_APURACAO_ICMS.GERAR_APURACAO_ICMS(p_codigo_empresa => :e, p_data_inicio => :i,"
        " p_data_final => :f, p_id_apuracao_icms => :id, p_id_apuracao_parcial => 0,"
        " p_consolidar_empresa_cnpj => 1); END;",
        p);
    EXPECT_EQ(c().selectValue("SELECT VALOR_SAIDA || ' ' || VALOR_ENTRADA FROM OBRIX_FIS.APURACAO_ICMS"
                              " WHERE ID_APURACAO_ICMS = " +
                              std::to_string(apur))
                  .asString(),
              "180 18");
    // The totals by CFOP of the "Resumo" tabs read the same documents.
    for (const auto& [sql, esperado] :
         {std::pair{assessment::kSqlCfopSaida, 180.0}, std::pair{assessment::kSqlCfopEntrada, 18.0}}) {
        Query t(c());
        t.setSql(sql);
        t.paramByName("DATA_INICIAL").setAsDateTime(dia(2024, 11, 1));
        t.paramByName("DATA_FINAL").setAsDateTime(dia(2024, 11, 30));
        t.paramByName("CODIGO_EMPRESA").setAsInteger(a);
        t.open();
        double total = 0;
        for (t.first(); !t.eof(); t.next())
            total += t.fieldByName("VALOR_ICMS").asFloat();
        EXPECT_DOUBLE_EQ(total, esperado);
    }
}

TEST_F(Apuracao, SummaryLineRulesForOriginsPartialsAndExtraAssessment) {
    int a = f.company();
    historico(1, "D", 0);
    historico(2, "E", 0);
    historico(3, "D", 0, 1); // extra-assessment debit
    historico(4, "C", 1);    // credit reversal
    auto apur = f.assessment({.empresa = a, .ano = 2024, .mes = 11});
    auto par = novaParcial(a, apur, dia(2024, 11, 1), dia(2024, 11, 15));
    linhaIcms(apur, 1, 10, Variant());                // null origin: a hand line among the other debits
    linhaIcms(apur, 1, 1000, Variant("F"));           // FEEF lines are not other debits
    auto lp = linhaIcms(par, 1, 5);                   // the partial's line counts
    linhaIcms(apur, 1, 5, Variant("I"), Variant(lp)); // its copy does not
    linhaIcms(apur, 2, 7, Variant());                 // a deduction without origin is left out
    linhaIcms(apur, 2, 3, Variant("U"));              // FUNDERSUL deductions too
    linhaIcms(apur, 2, 2);
    linhaIcms(apur, 3, 40);
    linhaIcms(apur, 4, 1);

    Query q(c());
    q.setSql(assessment::kSqlQryResumo);
    q.paramByName("DATA_INICIAL").setAsDateTime(dia(2024, 11, 1));
    q.paramByName("DATA_FINAL").setAsDateTime(dia(2024, 11, 30));
    q.paramByName("CODIGO_EMPRESA").setAsInteger(a);
    q.paramByName("ID_APURACAO").setAsInteger(apur);
    q.open();
    EXPECT_DOUBLE_EQ(q.fieldByName("OUTROS_DEBITOS_ICMS").asFloat(), 15);
    EXPECT_DOUBLE_EQ(q.fieldByName("ESTORNOS_CREDITO_ICMS").asFloat(), 1);
    EXPECT_DOUBLE_EQ(q.fieldByName("DEDUCAO_ICMS").asFloat(), 2);
    EXPECT_DOUBLE_EQ(q.fieldByName("DEBITOS_EXTRA_APURACAO").asFloat(), 40);
    EXPECT_DOUBLE_EQ(q.fieldByName("IMPOSTO_RECOLHER_ICMS").asFloat(), 14);
}

TEST_F(Apuracao, StateSummariesDifalAndFcp) {
    int a = f.company();
    historico(1, "D", 0);
    historico(2, "E", 0);
    auto apur = f.assessment({.empresa = a, .ano = 2024, .mes = 11});
    c().execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF, "
                "VALOR_SAIDA, VALOR_ENTRADA,"
                " SALDO_CREDOR_PERIODO_ANTERIOR) VALUES (1, " +
                std::to_string(apur) + ", 'RJ', 100, 30, 10)");
    c().execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF, "
                "VALOR_SAIDA, VALOR_ENTRADA)"
                " VALUES (2, " +
                std::to_string(apur) + ", 'MG', 10, 50)");
    c().execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST_ITEM (ID_APURACAO_ICMS_ST_ITEM, ID_APURACAO_ICMS_ST, "
                "ID_HISTORICO_ICMS, VALOR)"
                " VALUES (1, 1, 1, 5)");
    c().execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST_ITEM (ID_APURACAO_ICMS_ST_ITEM, ID_APURACAO_ICMS_ST, "
                "ID_HISTORICO_ICMS, VALOR)"
                " VALUES (2, 1, 2, 100)");
    Query st(c());
    st.setSql(assessment::kSqlResumoIcmsST);
    st.paramByName("p_id_apuracao_icms").setAsInteger(apur);
    st.open();
    ASSERT_EQ(st.recordCount(), 2);
    EXPECT_EQ(st.fieldByName("UF").asString(), "MG");
    EXPECT_DOUBLE_EQ(st.fieldByName("SALDOCR_TRANS_SEGUINTE_ICMS").asFloat(), 40);
    EXPECT_DOUBLE_EQ(st.fieldByName("IMPOSTO_RECOLHER_ICMS").asFloat(), 0);
    st.next();
    EXPECT_DOUBLE_EQ(st.fieldByName("TOTAL_DEBITO_IMPOSTO_ICMS").asFloat(), 105);
    EXPECT_DOUBLE_EQ(st.fieldByName("TOTAL_CREDITO_IMPOSTO_ICMS").asFloat(), 40);
    EXPECT_DOUBLE_EQ(st.fieldByName("SALDO_DEVEDOR_ICMS").asFloat(), 65);
    EXPECT_DOUBLE_EQ(st.fieldByName("IMPOSTO_RECOLHER_ICMS").asFloat(), 0); // deductions above the balance

    c().execute("INSERT INTO OBRIX_FIS.APURACAO_DIFAL (ID_APURACAO_DIFAL, ID_APURACAO_ICMS, ORIGEM, UF, "
                "VALOR_SAIDA_DIFAL,"
                " VALOR_SAIDA_FCP, VALOR_ENTRADA_DIFAL, VALOR_ENTRADA_FCP, SALDO_DEVEDOR, IMPOSTO_RECOLHER)"
                " VALUES (1, " +
                std::to_string(apur) + ", 'D', 'BA', 50, 0, 5, 0, 45, 45)");
    c().execute("INSERT INTO OBRIX_FIS.APURACAO_DIFAL (ID_APURACAO_DIFAL, ID_APURACAO_ICMS, ORIGEM, UF, "
                "VALOR_SAIDA_DIFAL,"
                " VALOR_SAIDA_FCP, VALOR_ENTRADA_DIFAL, VALOR_ENTRADA_FCP, SALDO_DEVEDOR, IMPOSTO_RECOLHER)"
                " VALUES (2, " +
                std::to_string(apur) + ", 'F', 'BA', 0, 8, 0, 12, 0, -4)");
    struct Caso {
        const char* sql;
        double debito, credito, recolher, credor;
    } casos[] = {{assessment::kSqlResumoDIFAL, 50, 5, 45, 0}, {assessment::kSqlResumoFCP, 8, 12, 0, 4}};
    for (const auto& k : casos) {
        Query d(c());
        d.setSql(k.sql);
        d.paramByName("p_id_apuracao_icms").setAsInteger(apur);
        d.open();
        ASSERT_EQ(d.recordCount(), 1);
        EXPECT_DOUBLE_EQ(d.fieldByName("VALOR_IMPOSTO_DIFAL_DEBITO").asFloat(), k.debito);
        EXPECT_DOUBLE_EQ(d.fieldByName("VALOR_IMPOSTO_DIFAL_CREDITO").asFloat(), k.credito);
        EXPECT_DOUBLE_EQ(d.fieldByName("IMPOSTO_RECOLHER_DIFAL").asFloat(), k.recolher);
        EXPECT_DOUBLE_EQ(d.fieldByName("SALDOCR_TRANS_SEGUINTE_DIFAL").asFloat(), k.credor);
        EXPECT_NE(d.findField("VALOR_SAIDA_FCP"), nullptr);
        EXPECT_NE(d.findField("VALOR_ENTRADA_DIFAL"), nullptr);
    }

    // Payment data are stored typed (a date stays a date whatever the session's formats).
    assessment::GravaPagamentoEstado(c(), "ST", 1, Variant(3), Variant("100013"), Variant(dia(2024, 12, 9)));
    EXPECT_EQ(c().selectValue("SELECT DATA_VENCIMENTO_RECOLHER FROM OBRIX_FIS.APURACAO_ICMS_ST WHERE "
                              "ID_APURACAO_ICMS_ST = 1")
                  .asDateTime(),
              dia(2024, 12, 9));
    EXPECT_EQ(
        c().selectValue(
               "SELECT CODIGO_RECEITA_EFD FROM OBRIX_FIS.APURACAO_ICMS_ST WHERE ID_APURACAO_ICMS_ST = 1")
            .asString(),
        "100013");
    // Inside the caller's transaction nothing is committed: a rollback takes it back.
    c().startTransaction();
    assessment::GravaPagamentoEstado(c(), "ST", 1, Variant(3), Variant("999"), Variant(dia(2025, 1, 9)));
    EXPECT_TRUE(c().inTransaction());
    c().rollback();
    EXPECT_EQ(
        c().selectValue(
               "SELECT CODIGO_RECEITA_EFD FROM OBRIX_FIS.APURACAO_ICMS_ST WHERE ID_APURACAO_ICMS_ST = 1")
            .asString(),
        "100013");
    assessment::GravaPagamentoEstado(c(), "DIFAL", 2, Variant(), Variant(), Variant(dia(2024, 12, 20)));
    EXPECT_EQ(
        c().selectValue(
               "SELECT DATA_VENCIMENTO_RECOLHER FROM OBRIX_FIS.APURACAO_DIFAL WHERE ID_APURACAO_DIFAL = 2")
            .asDateTime(),
        dia(2024, 12, 20));
    // A revenue code not of the state's form is refused naming its field, and nothing is written.
    try {
        assessment::GravaPagamentoEstado(c(), "ST", 1, Variant(4), Variant("100 013"),
                                         Variant(dia(2025, 1, 9)));
        ADD_FAILURE() << "saved";
    } catch (const platform::Error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("O Código Receita \"100 013\"", 0), 0u) << e.what();
    }
    EXPECT_EQ(c().selectValue("SELECT CODIGO_RECEITA_EFD || ' ' || ID_TABELA_OBRIGACAO_ICMS FROM "
                              "OBRIX_FIS.APURACAO_ICMS_ST WHERE ID_APURACAO_ICMS_ST = 1")
                  .asString(),
              "100013 3");
}

TEST_F(Apuracao, DocumentTotalsByStateAndCfop) {
    int a = f.company({.cnpj = "11222333000181", .inscricaoEstadual = "110042490114"});
    int b = f.company({.cnpj = "11222333000181", .inscricaoEstadual = "110042490114"});
    int outra = f.company();
    documento(a, true, 100, 5102, "SP");
    documento(b, true, 200, 6102, "RJ");
    documento(a, true, 400, 6102, "RJ", "C"); // cancelled
    documento(outra, true, 800, 5102, "SP");
    documento(a, true, 50, 5102, "SP", "A", dia(2024, 12, 1)); // outside the period
    documento(a, false, 300, 1102, "SP");
    documento(a, false, 70, 2102, "MG", "C");

    auto totais = [&](const char* sql) {
        Query q(c());
        q.setSql(sql);
        q.paramByName("CODIGO_EMPRESA").setAsInteger(a);
        q.paramByName("DATA_INICIAL").setAsDateTime(dia(2024, 11, 1));
        q.paramByName("DATA_FINAL").setAsDateTime(dia(2024, 11, 30));
        q.open();
        std::vector<std::pair<std::string, double>> r;
        for (; !q.eof(); q.next())
            r.emplace_back(q.fields(0).asString(), q.fieldByName("VALOR_ICMS").asFloat());
        return r;
    };
    using V = std::vector<std::pair<std::string, double>>;
    // A cancelled or denied document carries no tax: every total leaves it out.
    EXPECT_EQ(totais(assessment::kSqlUfSaida), (V{{"RJ", 36}, {"SP", 18}}));
    EXPECT_EQ(totais(assessment::kSqlCfopSaida), (V{{"5102", 18}, {"6102", 36}}));
    EXPECT_EQ(totais(assessment::kSqlUfEntrada), (V{{"SP", 54}}));
    EXPECT_EQ(totais(assessment::kSqlCfopEntrada), (V{{"1102", 54}}));
}

// One establishment registered as two ERP companies, the second one's CNPJ and registration typed
// without punctuation ("470538379691" beside "470.538.379.691"): the company list shows it once and
// every figure of the assessment holds both companies' documents, as plain SQL over the documents
// of the same digits sums them. A third company of the CNPJ without a registration is another
// establishment (a blank registration never matches a filled one).
TEST_F(Apuracao, TheEstablishmentsCompaniesAreFoundByTheirDigits) {
    int a = f.company(
        {.razaoSocial = "Alfa Matriz", .cnpj = "11222333000181", .inscricaoEstadual = "470.538.379.691"});
    int b = f.company(
        {.razaoSocial = "Alfa Depósito", .cnpj = "11222333000181", .inscricaoEstadual = "470538379691"});
    int semIe = f.company({.razaoSocial = "Alfa Loja", .cnpj = "11222333000181"});
    c().execute("UPDATE OBRIX_FIS.EMPRESA SET CGC = '11222333000181' WHERE CODIGO_EMPRESA = " +
                std::to_string(b));
    c().execute("UPDATE OBRIX_FIS.EMPRESA SET INSCRICAO_ESTADUAL = NULL WHERE CODIGO_EMPRESA = " +
                std::to_string(semIe));
    documento(a, true, 100, 5102, "SP");
    documento(b, true, 200, 6102, "RJ");
    documento(semIe, true, 800, 5102, "SP");
    documento(b, false, 300, 1102, "SP");

    Query emp(c());
    emp.setSql(assessment::kSqlQryEmpresa);
    std::vector<std::pair<std::int64_t, std::int64_t>> linhas; // (company, companies it holds)
    for (emp.open(); !emp.eof(); emp.next())
        linhas.emplace_back(emp.fieldByName("CODIGO_EMPRESA").asInt64(),
                            emp.fieldByName("QTDE_CGC").asInt64());
    EXPECT_EQ(linhas, (std::vector<std::pair<std::int64_t, std::int64_t>>{{a, 2}, {semIe, 1}}));

    // The ICMS of the establishment's exits and entries by plain SQL: the documents of the
    // companies whose CNPJ and registration have the run company's digits.
    const auto porSql = [&](const char* visao) {
        platform::db::Params p;
        p.set("e", a);
        return c()
            .selectValue(
                std::string("SELECT SUM(V.VALOR_ICMS) FROM ") + visao +
                    " V JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = V.CODIGO_EMPRESA"
                    " JOIN OBRIX_FIS.EMPRESA R ON R.CODIGO_EMPRESA = :e"
                    " WHERE OBRIX.SO_NUMERO(E.CGC) = OBRIX.SO_NUMERO(R.CGC)"
                    " AND OBRIX.SO_NUMERO(E.INSCRICAO_ESTADUAL) = OBRIX.SO_NUMERO(R.INSCRICAO_ESTADUAL)",
                p)
            .asFloat();
    };
    const double saidas = porSql("OBRIX_FIS.V_NOTA_SAIDA_ICMS");
    const double entradas = porSql("OBRIX_FIS.V_NOTA_ENTRADA_ICMS");
    EXPECT_DOUBLE_EQ(saidas, 54);
    EXPECT_DOUBLE_EQ(entradas, 54);
    Query q(c());
    abreResumo(q, a, 0);
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_IMPOSTO_ICMS_DEBITO").asFloat(), saidas);
    EXPECT_DOUBLE_EQ(q.fieldByName("VALOR_IMPOSTO_ICMS_CREDITO").asFloat(), entradas);
    Query uf(c());
    uf.setSql(assessment::kSqlUfSaida);
    uf.paramByName("CODIGO_EMPRESA").setAsInteger(a);
    uf.paramByName("DATA_INICIAL").setAsDateTime(dia(2024, 11, 1));
    uf.paramByName("DATA_FINAL").setAsDateTime(dia(2024, 11, 30));
    double soma = 0;
    for (uf.open(); !uf.eof(); uf.next())
        soma += uf.fieldByName("VALOR_ICMS").asFloat();
    EXPECT_DOUBLE_EQ(soma, saidas);
}

TEST_F(Apuracao, DeletingAPeriodRemovesEverythingThatBelongsToIt) {
    int a = f.company();
    historico(1, "D", 0);
    auto apur = f.assessment({.empresa = a, .ano = 2024, .mes = 11});
    auto outra = f.assessment({.empresa = a, .ano = 2024, .mes = 10});
    auto par = novaParcial(a, apur, dia(2024, 11, 1), dia(2024, 11, 15));
    auto item = linhaIcms(apur, 1, 10);
    linhaIcms(par, 1, 5);
    linhaIcms(outra, 1, 3);
    linhaIpi(apur, 1, 4);
    c().execute("INSERT INTO OBRIX_FIS.HISTORICO_ICMS_DOC (ID_HISTORICO_ICMS_DOC, ID_APURACAO_ICMS_ITEM) "
                "VALUES (1, " +
                std::to_string(item) + ")");
    c().execute(
        "INSERT INTO OBRIX_FIS.HISTORICO_ICMS_DOC_ITENS (ID_DOC_ITEM, ID_HISTORICO_ICMS_DOC) VALUES (1, 1)");
    c().execute(
        "INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF) VALUES (1, " +
        std::to_string(apur) + ", 'RJ')");
    c().execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST_ITEM (ID_APURACAO_ICMS_ST_ITEM, ID_APURACAO_ICMS_ST, "
                "ID_HISTORICO_ICMS)"
                " VALUES (1, 1, 1)");
    c().execute(
        "INSERT INTO OBRIX_FIS.APURACAO_DIFAL (ID_APURACAO_DIFAL, ID_APURACAO_ICMS, ORIGEM, UF) VALUES (1, " +
        std::to_string(apur) + ", 'D', 'BA')");
    c().execute("INSERT INTO OBRIX_FIS.APURACAO_DIFAL_ITEM (ID_APURACAO_DIFAL_ITEM, ID_APURACAO_DIFAL, "
                "ID_HISTORICO_ICMS)"
                " VALUES (1, 1, 1)");

    // A closed period is refused and nothing goes.
    c().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET USUARIO_FECHAMENTO = 'OBRIX' WHERE ID_APURACAO_ICMS = " +
                std::to_string(apur));
    try {
        assessment::ExcluiApuracao(c(), apur);
        FAIL() << "closed period deleted";
    } catch (const platform::Error& e) {
        EXPECT_STREQ(e.what(), "Operação não permitida! \r O Regsitro de Apuração está fechado.");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS"), 3);
    c().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET USUARIO_FECHAMENTO = NULL");

    assessment::ExcluiApuracao(c(), apur);
    EXPECT_FALSE(c().inTransaction());
    struct Caso {
        const char* tabela;
        std::int64_t restam;
    } casos[] = {
        {"OBRIX_FIS.APURACAO_ICMS", 1},
        {"OBRIX_FIS.APURACAO_ICMS_ITEM", 1},
        {"OBRIX_FIS.APURACAO_IPI", 1},
        {"OBRIX_FIS.APURACAO_IPI_ITEM", 0},
        {"OBRIX_FIS.APURACAO_ICMS_ST", 0},
        {"OBRIX_FIS.APURACAO_ICMS_ST_ITEM", 0},
        {"OBRIX_FIS.APURACAO_DIFAL", 0},
        {"OBRIX_FIS.APURACAO_DIFAL_ITEM", 0},
        {"OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS", 0},
        {"OBRIX_FIS.HISTORICO_ICMS_DOC", 0},
        {"OBRIX_FIS.HISTORICO_ICMS_DOC_ITENS", 0},
    };
    for (const auto& k : casos)
        EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM ") + k.tabela), k.restam) << k.tabela;
    // The month is free again for a new period.
    EXPECT_TRUE(assessment::VerificaSeDataDisponivel(c(), a, dia(2024, 11, 1)));
}

TEST_F(Apuracao, FundeinfraDueDateIsStoredOnItsOwnLines) {
    int a = f.company();
    historico(1, "D", 0);
    auto apur = f.assessment({.empresa = a, .ano = 2024, .mes = 11});
    auto semData = linhaIcms(apur, 1, 10, Variant("I"));
    auto outraData = linhaIcms(apur, 1, 5, Variant("I"));
    auto fundersul = linhaIcms(apur, 1, 7, Variant("U"));
    assessment::GravaVencimentoLinha(c(), outraData, Variant(dia(2024, 12, 20)));
    // The calculated due date of a period without parameters: the 10th of the next month.
    assessment::GravaVencimentoFundeinfra(c(), apur, a, dia(2024, 11, 30), Variant(dia(2024, 12, 10)),
                                          Variant(dia(2024, 12, 12)));
    auto venc = [&](std::int64_t id) {
        return c().selectValue(
            "SELECT DATA_VENCIMENTO FROM OBRIX_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS_ITEM = " +
            std::to_string(id));
    };
    EXPECT_EQ(venc(semData).asDateTime(), dia(2024, 12, 12));
    EXPECT_EQ(venc(outraData).asDateTime(), dia(2024, 12, 20));
    EXPECT_TRUE(venc(fundersul).isNull());
}

TEST_F(Apuracao, AFailedDeletionDeletesNothing) {
    int a = f.company();
    historico(1, "D", 0);
    auto apur = f.assessment({.empresa = a, .ano = 2024, .mes = 11});
    auto par = novaParcial(a, apur, dia(2024, 11, 1), dia(2024, 11, 15));
    linhaIcms(apur, 1, 10);
    linhaIcms(par, 1, 5);
    linhaIpi(apur, 1, 4);
    // The database refuses to delete the principal row, the last statement of the deletion.
    char* erro = nullptr;
    ASSERT_EQ(
        sqlite3_exec(c().sqliteHandle(),
                     ("CREATE TEMP TRIGGER trava BEFORE DELETE ON OBRIX.\"OBRIX_FIS.APURACAO_ICMS\" WHEN "
                      "OLD.ID_APURACAO_ICMS = " +
                      std::to_string(apur) + " BEGIN SELECT RAISE(ABORT, 'registro travado'); END")
                         .c_str(),
                     nullptr, nullptr, &erro),
        SQLITE_OK)
        << (erro ? erro : "");
    EXPECT_ANY_THROW(assessment::ExcluiApuracao(c(), apur));
    EXPECT_FALSE(c().inTransaction());
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS_ITEM"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_IPI_ITEM"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS"), 1);
    // The dependents alone, outside a caller's transaction, are one transaction of their own too.
    ASSERT_EQ(
        sqlite3_exec(
            c().sqliteHandle(),
            "DROP TRIGGER trava; CREATE TEMP TRIGGER trava_vinculo BEFORE DELETE ON "
            "OBRIX.\"OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS\" BEGIN SELECT RAISE(ABORT, 'travado'); END",
            nullptr, nullptr, &erro),
        SQLITE_OK)
        << (erro ? erro : "");
    EXPECT_ANY_THROW(assessment::ExcluiDependentesApuracao(c(), apur));
    EXPECT_FALSE(c().inTransaction());
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS_ITEM"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_IPI_ITEM"), 1);
}

} // namespace

#include "erpdb/demo.h"
#include "erpdb/schema.h"
#include "tests/support/banco_demo.h"

namespace {

// The list, a new period's figures and the totals answer on the demo month.
TEST(Demo, ListSummariesAndTotalsOnTheDemoMonth) {
    auto conn = testsupport::BancoDemo({.documents = 400});
    Query emp(*conn);
    emp.setSql(assessment::kSqlQryEmpresa);
    emp.open();
    ASSERT_GT(emp.recordCount(), 0);
    const auto empresa = emp.fieldByName("CODIGO_EMPRESA").asInt64();
    Query lista(*conn);
    lista.setSql(assessment::kSqlMainTable);
    lista.paramByName("codigo_empresa").setAsFloat(static_cast<double>(empresa));
    EXPECT_NO_THROW(lista.open());

    Query resumo(*conn);
    resumo.setSql(assessment::kSqlQryResumo);
    resumo.paramByName("DATA_INICIAL").setAsDateTime(DateTime::fromCivil(2024, 11, 1));
    resumo.paramByName("DATA_FINAL").setAsDateTime(DateTime::fromCivil(2024, 11, 30));
    resumo.paramByName("CODIGO_EMPRESA").setAsInteger(empresa);
    resumo.paramByName("ID_APURACAO").setAsInteger(0);
    resumo.open();
    EXPECT_GT(resumo.fieldByName("VALOR_IMPOSTO_ICMS_DEBITO").asFloat(), 0);

    // The ICMS by state adds up to the summary's debits.
    Query uf(*conn);
    uf.setSql(assessment::kSqlUfSaida);
    uf.paramByName("CODIGO_EMPRESA").setAsInteger(empresa);
    uf.paramByName("DATA_INICIAL").setAsDateTime(DateTime::fromCivil(2024, 11, 1));
    uf.paramByName("DATA_FINAL").setAsDateTime(DateTime::fromCivil(2024, 11, 30));
    uf.open();
    double soma = 0;
    for (; !uf.eof(); uf.next())
        soma += uf.fieldByName("VALOR_ICMS").asFloat();
    EXPECT_NEAR(soma, resumo.fieldByName("VALOR_IMPOSTO_ICMS_DEBITO").asFloat(), 0.01);
}

} // namespace

namespace {

TEST_F(Apuracao, PortariaCat66ComparesGiaAndC190PerDocument) {
    int a = f.company();
    c().execute("INSERT INTO OBRIX_MAT.ESTADO (UF, NOME, CODIGO_UF_GIA) VALUES ('SP', 'São Paulo', '25')");
    c().execute("INSERT INTO OBRIX_MAT.ESTADO (UF, NOME) VALUES ('EX', 'Exterior')");
    documento(a, true, 100, 5102, "SP");
    documento(a, true, 400, 5102, "SP", "C"); // cancelled: in neither half
    documento(a, false, 200, 1102, "SP");
    // An import: the GIA declares it (CFOP 3102) as the EFD's C190 does, so both halves hold it.
    documento(a, false, 300, 3102, "EX");
    auto nf = c().selectValue("SELECT MIN(ID_NOTA_FISCAL) FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS").asInt64();
    auto apur = f.assessment({.empresa = a, .ano = 2024, .mes = 11});
    auto abre = [&](const char* sql, Query& q) {
        q.setSql(sql);
        q.paramByName("CODIGO_EMPRESA").setAsInteger(a);
        q.paramByName("DATA_INICIAL").setAsDateTime(dia(2024, 11, 1));
        q.paramByName("DATA_FINAL").setAsDateTime(dia(2024, 11, 30));
        q.open();
    };
    Query deb(c());
    abre(assessment::kSqlDebitoPortariaCAT, deb);
    ASSERT_EQ(deb.recordCount(), 1);
    EXPECT_EQ(deb.fieldByName("CFOP").asString(), "5102");
    EXPECT_EQ(deb.fieldByName("CST_ICMS").asString(), "000");
    EXPECT_DOUBLE_EQ(deb.fieldByName("VALOR_ICMS_GIA").asFloat(), 18);
    EXPECT_DOUBLE_EQ(deb.fieldByName("VALOR_ICMS").asFloat(), 18);
    EXPECT_EQ(deb.fieldByName("EXITE_C197_D197").asInteger(), 0);
    EXPECT_EQ(deb.fieldByName("DIVERGENCIA_PORTARIA_CAT").asString(), "Não");

    Params p;
    p.set("nf", nf);
    p.set("apur", apur);
    c().execute(
        "INSERT INTO OBRIX_NFE.NOTA_FISCAL_AJUSTE (ID_NOTA_FISCAL_AJUSTE, ID_NOTA_FISCAL, ID_APURACAO_ICMS,"
        " TIPO_AJUSTE, CFOP, CST, COD_AJUSTE, VALOR_ICMS) VALUES (1, :nf, :apur, 'C1', 5102, '000', "
        "'SP10090718', 3)",
        p);
    deb.close();
    deb.open();
    EXPECT_EQ(deb.fieldByName("PORTARIA_CAT").asInteger(), 1);
    EXPECT_EQ(deb.fieldByName("EXITE_C197_D197").asInteger(), 1);
    EXPECT_EQ(deb.fieldByName("DIVERGENCIA_PORTARIA_CAT").asString(), "Sim");

    Query aj(c());
    aj.setSql(assessment::kSqlDebitoPortariaC197D197);
    aj.paramByName("cfop").setAsInteger(deb.fieldByName("CFOP").asInteger());
    aj.paramByName("cst").setAsString(deb.fieldByName("CST_ICMS").asString());
    aj.paramByName("id_nota_fiscal").setAsInteger(deb.fieldByName("ID_NOTA_FISCAL").asInt64());
    aj.paramByName("id_apuracao_icms").setAsInteger(apur);
    aj.open();
    ASSERT_EQ(aj.recordCount(), 1);
    EXPECT_EQ(aj.fieldByName("COD_AJUSTE").asString(), "SP10090718");

    Query cred(c());
    abre(assessment::kSqlCreditoPortariaCAT, cred);
    ASSERT_EQ(cred.recordCount(), 2);
    EXPECT_EQ(cred.fieldByName("CFOP").asString(), "1102");
    EXPECT_DOUBLE_EQ(cred.fieldByName("VALOR_ICMS_GIA").asFloat(), 36);
    EXPECT_DOUBLE_EQ(cred.fieldByName("VALOR_ICMS").asFloat(), 36);
    cred.next();
    EXPECT_EQ(cred.fieldByName("CFOP").asString(), "3102");
    EXPECT_DOUBLE_EQ(cred.fieldByName("VALOR_CONTABIL").asFloat(), 330);
    EXPECT_DOUBLE_EQ(cred.fieldByName("VALOR_ICMS_GIA").asFloat(), 54);
    EXPECT_DOUBLE_EQ(cred.fieldByName("VALOR_ICMS").asFloat(), 54);
}

// The document adjustments count in the period of the date the file gives the document (the later
// of entry and issue for an incoming one): a document issued in October and entered in November
// counts in November, one issued in November and entered in December, or one of October, in
// neither; the principal's summary and a partial's over the first half read the same rows.
TEST_F(Apuracao, DocumentAdjustmentsCountInThePeriodOfTheirFileDate) {
    const int a = f.company({.razaoSocial = "Alfa Ltda", .gerarRegistroC197 = 1});
    const auto apur = f.assessment({.empresa = a});
    const auto parcialId = novaParcial(a, apur, dia(2024, 11, 1), dia(2024, 11, 15));
    const auto fornecedor = f.participant({.nome = "Fornecedor Ltda", .uf = "MG"});
    const auto material = f.item({.nome = "Luvas"});
    struct Caso {
        DateTime emissao, entrada;
        double valor; // 6 % of it is the rate differential, an other debit (code "SP40000001")
    };
    const Caso casos[] = {
        {dia(2024, 11, 5), dia(2024, 11, 5), 100},  // November: 6,00
        {dia(2024, 10, 28), dia(2024, 11, 3), 200}, // entered in November: 12,00
        {dia(2024, 11, 25), DateTime::fromJulian(dia(2024, 11, 30).julian() + 23.5 / 24), 50}, // 3,00
        {dia(2024, 11, 25), dia(2024, 12, 2), 300},  // entered in December
        {dia(2024, 10, 10), dia(2024, 10, 10), 400}, // October
    };
    for (const Caso& k : casos)
        f.document({.empresa = a,
                    .saida = false,
                    .participante = fornecedor,
                    .modelo = "01",
                    .emissao = k.emissao,
                    .entradaSaida = k.entrada,
                    .observacoesLivro = {"Uso e consumo"},
                    .itens = {{.material = material,
                               .valorUnitario = k.valor,
                               .cfop = 2556,
                               .aliquotaIcms = 0,
                               .diferencialAliquota = 6,
                               .codigoAjusteDifal = "SP40000001"}}});
    // The documents' own differential over the days, summed in plain SQL.
    auto soma = [&](DateTime d1, DateTime d2) {
        Params p;
        p.set("e", a);
        p.set("d1", d1);
        p.set("d2", d2);
        return c()
            .selectValue("SELECT NVL(SUM(TRUNC(I.VALOR_ICMS_DIFERENCIAL, 2)), 0) FROM OBRIX_NFE.NOTA_FISCAL N"
                         " JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL"
                         " WHERE N.CODIGO_EMPRESA = :e AND N.TIPO_DOCUMENTO = 0"
                         " AND GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) >= :d1"
                         " AND GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) < :d2 + 1",
                         p)
            .asFloat();
    };
    EXPECT_NEAR(soma(dia(2024, 11, 1), dia(2024, 11, 30)), 21, 0.005);
    EXPECT_NEAR(soma(dia(2024, 11, 1), dia(2024, 11, 15)), 18, 0.005);
    EXPECT_NEAR(soma(dia(2024, 10, 1), dia(2024, 12, 31)), 63, 0.005); // all five
    Params pv;
    pv.set("e", a);
    pv.set("d1", dia(2024, 11, 1));
    pv.set("d2", dia(2024, 11, 30));
    const std::string doMes = " FROM OBRIX_FIS.V_AJUSTE_DOCUMENTO_ICMS WHERE CODIGO_EMPRESA = :e"
                              " AND DATA_EFD >= TRUNC(:d1) AND DATA_EFD < TRUNC(:d2) + 1";
    EXPECT_EQ(count("SELECT COUNT(*)" + doMes, pv), 3);
    EXPECT_NEAR(c().selectValue("SELECT SUM(VL_ICMS)" + doMes, pv).asFloat(), 21, 0.005);

    Query principal(c());
    abreResumo(principal, a, apur);
    EXPECT_NEAR(principal.fieldByName("OUTROS_DEBITOS_ICMS").asFloat(), 21, 0.005);
    Query parcial(c());
    parcial.setSql(parcialSql().text("resumo/qry_resumo"));
    parcial.paramByName("DATA_INICIAL").setAsDateTime(dia(2024, 11, 1));
    parcial.paramByName("DATA_FINAL").setAsDateTime(dia(2024, 11, 15));
    parcial.paramByName("CODIGO_EMPRESA").setAsInteger(a);
    parcial.paramByName("ID_APURACAO").setAsInteger(parcialId);
    parcial.paramByName("ID_APURACAO_PRINCIPAL").setAsInteger(apur);
    parcial.open();
    EXPECT_NEAR(parcial.fieldByName("OUTROS_DEBITOS_ICMS").asFloat(), 18, 0.005);
}

} // namespace
