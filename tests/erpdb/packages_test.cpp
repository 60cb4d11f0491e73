#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "erpdb/fixture.h"
#include "erpdb/packages.h"
#include "erpdb/schema.h"
#include "platform/core/decimal.h"
#include "platform/db/errors.h"
#include "platform/db/params.h"

namespace {

using platform::Variant;
using platform::db::Params;

class Packages : public ::testing::Test {
protected:
    void SetUp() override {
        erpdb::journal::clear();
        erpdb::clearPackageFailures();
    }
    void TearDown() override { erpdb::clearPackageFailures(); }
    Variant value(const std::string& expr, Params p = {}) {
        return f.connection().selectValue("SELECT " + expr + " FROM DUAL", p);
    }
    erpdb::Fixture f;
};

TEST_F(Packages, TextFunctionsInsideSql) {
    struct Case {
        const char* expr;
        const char* expected;
    } cases[] = {
        {"OBRIX.TIRA_ACENTO('Ação Ímpar')", "Acao Impar"},
        {"OBRIX.SO_NUMERO('12.345-6')", "123456"},
        {"OBRIX.SO_CARACTER('AB12')", "AB"},
        {"OBRIX.RETIRA_ESPACOS('  a   b ')", "a b"},
        {"OBRIX.RETIRA_ESPACOS_ENTER('11 0.04' || CHR(13) || '2')", "110.042"},
        {"obrix.formata_cnpj('11222333000181')", "11.222.333/0001-81"},
        {"obrix.formata_rg_inscricao('110042490114', 'J', 'SP')", "110.042.490.114"},
        {"OBRIX_FIS.FORMATA_LOGRADOURO('Avenida Brasil, 500', 'L')", "Brasil"},
        {"obrix_mat.cnpj('11.222.333/0001-81')", "S"},
        {"obrix_mat.cnpj('11222333000182')", "N"},
        {"obrix_mat.cnpj(NULL)", "N"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(value(c.expr).asString(), c.expected) << c.expr;
    EXPECT_TRUE(value("OBRIX.SO_NUMERO('abc')").isNull());
    EXPECT_TRUE(value("OBRIX.TIRA_ACENTO(NULL)").isNull());
}

TEST_F(Packages, CurrentCompanyIsKeptPerSession) {
    auto other = erpdb::openMemoryDatabase();
    Params p;
    p.set("empresa", 3.0);
    f.connection().execute("BEGIN OBRIX.PKG_OBRIX.SET_EMPRESA(empresa => :empresa); END;", p);
    EXPECT_EQ(value("OBRIX.PKG_OBRIX.GET_EMPRESA").asInteger(), 3);
    EXPECT_TRUE(other->selectValue("SELECT OBRIX.PKG_OBRIX.GET_EMPRESA FROM DUAL").isNull());
    ASSERT_EQ(erpdb::journal::callsOf("obrix.pkg_obrix.set_empresa").size(), 1u);
    EXPECT_EQ(erpdb::journal::callsOf("OBRIX.PKG_OBRIX.SET_EMPRESA")[0].args.at(0).asInteger(), 3);
}

TEST_F(Packages, RightsPerUserAndRoutine) {
    auto& c = f.connection();
    c.execute("INSERT INTO OBRIX.DIREITO_USUARIO (USUARIO, ROTINA, NO_INSERT, NO_UPDATE, NO_DELETE) VALUES "
              "('FISCAL1', '*', 0, 0, 1)");
    c.execute("INSERT INTO OBRIX.DIREITO_USUARIO (USUARIO, ROTINA, NO_INSERT, NO_UPDATE, NO_DELETE) "
              "VALUES ('FISCAL1', 'TF_ApuracaoIcmsIPI', 1, 0, 0)");
    const std::string q = "NVL(obrix.pkg_obrix.get_NO_INSERT,0) || NVL(obrix.pkg_obrix.get_NO_UPDATE,0) || "
                          "NVL(obrix.pkg_obrix.get_NO_DELETE,0)";
    struct Case {
        const char* user;
        const char* routine;
        const char* flags;
    } cases[] = {{"OBRIX", "", "000"},
                 {"FISCAL1", "", "001"},
                 {"FISCAL1", "TF_ApuracaoIcmsIPI", "100"},
                 {"FISCAL1", "TF_ParametroLivros", "001"}};
    for (const auto& k : cases) {
        c.setUser(k.user);
        erpdb::setRoutine(c, k.routine);
        EXPECT_EQ(value(q).asString(), k.flags) << k.user << " " << k.routine;
    }
}

TEST_F(Packages, ErrorMessagesInPortuguese) {
    struct Case {
        const char* raw;
        const char* contains;
    } cases[] = {
        {"ORA-00001: unique constraint (OBRIX_FIS.PK_EMPRESA) violated", "já cadastrado"},
        {"ORA-01400: cannot insert NULL into (\"OBRIX_FIS\".\"EMPRESA\".\"UF\")", "O campo UF é obrigatório"},
        {"ORA-02291: integrity constraint (OBRIX_FIS.FK_X) violated - parent key not found",
         "não existe no cadastro"},
        {"ORA-02292: integrity constraint (OBRIX_FIS.FK_X) violated - child record found",
         "não pode ser excluído"},
        {"ORA-12899: value too large for column \"OBRIX_FIS\".\"EMPRESA\".\"UF\" (actual: 3, maximum: 2)",
         "grande demais para o campo UF (tamanho 3, máximo 2)"},
        {"ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired", "outro usuário"},
    };
    for (const auto& k : cases) {
        Params p;
        p.set("1", std::string(k.raw));
        std::string m = value("obrix.pkg_erro.mensagem_erro(:1) mensagem", p).asString();
        EXPECT_NE(m.find(k.contains), std::string::npos) << k.raw << " -> " << m;
    }
    EXPECT_EQ(erpdb::mensagemErro("ORA-20001: Período fechado!\nORA-06512: at line 1"), "Período fechado!");
    EXPECT_EQ(erpdb::mensagemErro("erro sem código"), "erro sem código");
}

TEST_F(Packages, NlsParametersSetTheDecimalComma) {
    auto& c = f.connection();
    c.nls().decimalSep = '.';
    c.execute("BEGIN OBRIX.SET_NLS_PARAMETERS; END;");
    EXPECT_EQ(c.nls().decimalSep, ',');
    EXPECT_EQ(c.nls().dateFormat, "DD/MM/YYYY");
}

TEST_F(Packages, CompanyPermission) {
    auto& c = f.connection();
    c.setUser("FISCAL2");
    EXPECT_EQ(value("obrix.permissao_empresa(5)").asInteger(), 1); // no restriction rows
    c.execute(
        "INSERT INTO OBRIX.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA, PERMITIDO) VALUES ('FISCAL2', 1, 1)");
    EXPECT_EQ(value("obrix.permissao_empresa(1)").asInteger(), 1);
    EXPECT_EQ(value("obrix.permissao_empresa(5)").asInteger(), 0);
}

TEST_F(Packages, AccountingInconsistenciesFillAndClear) {
    auto& c = f.connection();
    c.setUser("FISCAL1");
    c.execute("INSERT INTO OBRIX_FIS.LOG_INCONSISTENCIA_CONTABIL (ID_LOG_INCONSISTENCIA, USUARIO, "
              "CODIGO_EMPRESA, CHAVE, "
              "ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES (1, 'FISCAL1', 1, 'NF 10', 'NFE', '10', 'Conta não "
              "informada')");
    c.execute(
        "INSERT INTO OBRIX_FIS.LOG_INCONSISTENCIA_CONTABIL (ID_LOG_INCONSISTENCIA, USUARIO, DESCRICAO_ERRO) "
        "VALUES (2, 'OUTRO', 'x')");
    c.execute("BEGIN OBRIX_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    EXPECT_EQ(c.selectValue("SELECT COUNT(*) FROM OBRIX_FIS.INCONSISTENCIA_CONTABILIZACAO").asInteger(), 1);
    c.execute("BEGIN OBRIX_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; "
              "DELETE FROM OBRIX_FIS.INCONSISTENCIA_CONTABILIZACAO; END;");
    EXPECT_EQ(c.selectValue("SELECT COUNT(*) FROM OBRIX_FIS.INCONSISTENCIA_CONTABILIZACAO").asInteger(), 0);
    EXPECT_EQ(c.selectValue("SELECT COUNT(*) FROM OBRIX_FIS.LOG_INCONSISTENCIA_CONTABIL").asInteger(), 1);
}

// What a run outside the tests gets: with recording off no call is kept or counted, and a failure
// asked for is raised all the same.
TEST_F(Packages, RecordingOffKeepsNothingPerCall) {
    erpdb::journal::setRecording(false);
    for (int i = 0; i < 3; ++i)
        f.connection().execute("BEGIN OBRIX.PKG_OBRIX.SET_EMPRESA(empresa => 4); END;");
    EXPECT_EQ(value("OBRIX.PKG_OBRIX.GET_EMPRESA").asInteger(), 4);
    erpdb::failPackage("OBRIX.PKG_OBRIX.GET_EMPRESA", 20001, "Sessão sem empresa", 1);
    EXPECT_THROW(value("OBRIX.PKG_OBRIX.GET_EMPRESA"), platform::db::DatabaseError);
    EXPECT_FALSE(erpdb::journal::recording());
    EXPECT_TRUE(erpdb::journal::calls().empty());
    EXPECT_EQ(erpdb::journal::count("OBRIX.PKG_OBRIX.SET_EMPRESA"), 0u);
    EXPECT_EQ(erpdb::journal::total(), 0u);

    erpdb::journal::setRecording(true); // as every test program has it
    f.connection().execute("BEGIN OBRIX.PKG_OBRIX.SET_EMPRESA(empresa => 5); END;");
    ASSERT_EQ(erpdb::journal::calls().size(), 1u);
    EXPECT_EQ(erpdb::journal::calls()[0].name, "OBRIX.PKG_OBRIX.SET_EMPRESA");
    EXPECT_EQ(erpdb::journal::total(), 1u);
}

TEST_F(Packages, FailOnDemandRaisesTheNamedError) {
    erpdb::failPackage("obrix.pkg_obrix.get_empresa", 20001, "Sessão sem empresa", 1);
    try {
        value("OBRIX.PKG_OBRIX.GET_EMPRESA");
        FAIL() << "no error";
    } catch (const platform::db::DatabaseError& e) {
        EXPECT_EQ(e.code(), 20001);
        EXPECT_NE(std::string(e.what()).find("Sessão sem empresa"), std::string::npos);
    }
    EXPECT_NO_THROW(value("OBRIX.PKG_OBRIX.GET_EMPRESA")); // only once

    erpdb::failPackage("OBRIX.SET_NLS_PARAMETERS", 54, "resource busy");
    for (int i = 0; i < 2; ++i) {
        try {
            f.connection().execute("BEGIN OBRIX.SET_NLS_PARAMETERS; END;");
            FAIL() << "no error";
        } catch (const platform::db::DatabaseError& e) {
            EXPECT_EQ(e.code(), 54);
        }
    }
    erpdb::clearPackageFailures();
    EXPECT_NO_THROW(f.connection().execute("BEGIN OBRIX.SET_NLS_PARAMETERS; END;"));
    EXPECT_EQ(erpdb::journal::count("OBRIX.SET_NLS_PARAMETERS"), 3u);
    EXPECT_EQ(erpdb::journal::count("OBRIX.PKG_OBRIX.GET_EMPRESA"), 2u);
}

TEST_F(Packages, StockFunctionsFollowTheLedger) {
    auto& c = f.connection();
    c.execute("INSERT INTO OBRIX_MAT.CONTA_CORRENTE_ESTOQUE (ID_CONTA_CORRENTE_ESTOQUE, CODIGO_EMPRESA, "
              "CODIGO_ALMOXARIFADO, "
              "CODIGO_MATERIAL, DATA_SALDO, OPERACAO, QUANTIDADE, VALOR) VALUES (1, 1, 1, 10, "
              "TO_DATE('01/11/2024', "
              "'DD/MM/YYYY'), 'E', 100, 250)");
    c.execute("INSERT INTO OBRIX_MAT.CONTA_CORRENTE_ESTOQUE (ID_CONTA_CORRENTE_ESTOQUE, CODIGO_EMPRESA, "
              "CODIGO_ALMOXARIFADO, "
              "CODIGO_MATERIAL, DATA_SALDO, OPERACAO, QUANTIDADE, VALOR) VALUES (2, 1, 1, 10, "
              "TO_DATE('10/11/2024', "
              "'DD/MM/YYYY'), 'S', 30, 75)");
    c.execute("INSERT INTO OBRIX_MAT.CONTA_CORRENTE_ESTOQUE (ID_CONTA_CORRENTE_ESTOQUE, CODIGO_EMPRESA, "
              "CODIGO_ALMOXARIFADO, "
              "CODIGO_MATERIAL, DATA_SALDO, OPERACAO, QUANTIDADE, VALOR) VALUES (3, 1, 1, 10, "
              "TO_DATE('20/11/2024', "
              "'DD/MM/YYYY'), 'E', 100, 300)");
    EXPECT_DOUBLE_EQ(value("OBRIX_MAT.ESTOQUE_ATUAL(10, TO_DATE('15/11/2024', 'DD/MM/YYYY'))").asFloat(), 70);
    EXPECT_DOUBLE_EQ(
        value("OBRIX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(10, 1, TO_DATE('30/11/2024', 'DD/MM/YYYY'))").asFloat(),
        170);
    EXPECT_DOUBLE_EQ(value("OBRIX_MAT.CUSTO_MEDIO(10, TO_DATE('30/11/2024', 'DD/MM/YYYY'), 1)").asFloat(),
                     2.75);
    EXPECT_DOUBLE_EQ(
        value("OBRIX_MAT.F_VALOR_ULTIMA_ENTRADA(10, TO_DATE('30/11/2024', 'DD/MM/YYYY'))").asFloat(), 3);
    // Another material of the warehouse: named, a material reads only its own lines; none named,
    // every material has its row.
    c.execute(
        "INSERT INTO OBRIX_MAT.CONTA_CORRENTE_ESTOQUE (ID_CONTA_CORRENTE_ESTOQUE, CODIGO_EMPRESA, "
        "CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, DATA_SALDO, OPERACAO, QUANTIDADE, VALOR) VALUES (4, 1, 1, 11, "
        "TO_DATE('05/11/2024', 'DD/MM/YYYY'), 'E', 5, 10)");
    auto cur = c.openCursor(
        "SELECT CODIGO_MATERIAL, QUANTIDADE FROM TABLE(OBRIX_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL("
        "1, 1, 10, TO_DATE('15/11/2024', 'DD/MM/YYYY')))");
    ASSERT_TRUE(cur.next());
    EXPECT_DOUBLE_EQ(cur.value(1).asFloat(), 70);
    EXPECT_FALSE(cur.next());
    auto todos = c.openCursor(
        "SELECT CODIGO_MATERIAL, QUANTIDADE FROM TABLE(OBRIX_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_ESTOQUE_ATUAL("
        "1, 1, NULL, TO_DATE('15/11/2024', 'DD/MM/YYYY'))) ORDER BY CODIGO_MATERIAL");
    std::vector<std::pair<std::int64_t, double>> saldos;
    while (todos.next())
        saldos.emplace_back(todos.value(0).asInt64(), todos.value(1).asFloat());
    EXPECT_EQ(saldos, (std::vector<std::pair<std::int64_t, double>>{{10, 70}, {11, 5}}));
}

} // namespace

namespace {

TEST(ContingencySequence, EndsWhereTheRunOfContingencyNumbersBreaks) {
    erpdb::Fixture f;
    int emp = f.company();
    auto cli = f.participant();
    struct Doc {
        const char* numero;
        int forma;
    } docs[] = {{"10", 2}, {"11", 2}, {"12", 5}, {"13", 1}, {"14", 2}};
    for (const auto& d : docs)
        f.document({.empresa = emp, .participante = cli, .documento = d.numero, .formaEmissao = d.forma});
    struct Case {
        int from, last;
    } cases[] = {{10, 12}, {11, 12}, {14, 14}, {13, 13}};
    for (const auto& k : cases) {
        Params p;
        p.set("doc", k.from);
        p.set("emp", emp);
        auto v = f.connection().selectValue("SELECT OBRIX_NFE.SEQUENCIA_CONTINGENCIA(TO_DATE('01/11/2024', "
                                            "'DD/MM/YYYY'), TO_DATE('30/11/2024', 'DD/MM/YYYY'), "
                                            ":doc, :emp, '1') FROM DUAL",
                                            p);
        EXPECT_EQ(v.asInteger(), k.last) << k.from;
    }
}

} // namespace

namespace {

// The optional arguments of the stock, cost and account functions choose what the statement
// reads: each case differs from its neighbour by one argument only.
TEST_F(Packages, OptionalArgumentsNarrowTheStockAndAccountFunctions) {
    auto& c = f.connection();
    struct Movimento {
        int id, empresa;
        const char* data;
        const char* operacao;
        double quantidade, valor;
    } movimentos[] = {{1, 1, "01/11/2024", "E", 100, 250},
                      {2, 2, "02/11/2024", "E", 50, 200},
                      {3, 1, "10/11/2024", "S", 30, 75}};
    for (const auto& m : movimentos) {
        Params p;
        p.set("id", m.id);
        p.set("empresa", m.empresa);
        p.set("data", std::string(m.data));
        p.set("op", std::string(m.operacao));
        p.set("qtd", m.quantidade);
        p.set("valor", m.valor);
        c.execute("INSERT INTO OBRIX_MAT.CONTA_CORRENTE_ESTOQUE (ID_CONTA_CORRENTE_ESTOQUE, CODIGO_EMPRESA, "
                  "CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, DATA_SALDO, OPERACAO, QUANTIDADE, VALOR) VALUES "
                  "(:id, :empresa, 1, 10, TO_DATE(:data, 'DD/MM/YYYY'), :op, :qtd, :valor)",
                  p);
    }
    c.execute("INSERT INTO OBRIX_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CLASSIFICACAO, DESCRICAO) "
              "VALUES (1, '1.1', 'Ativo circulante')");
    c.execute("INSERT INTO OBRIX_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CLASSIFICACAO, DESCRICAO, "
              "CONTA_PAI) VALUES (2, '1.1.01', 'Caixa', 1)");
    struct Saldo {
        int filial;
        const char* data;
        double saldo;
    } saldos[] = {
        {0, "31/10/2024", 100}, {0, "31/12/2024", 900}, {3, "30/09/2024", 40}, {5, "31/10/2024", 7}};
    for (const auto& s : saldos) {
        Params p;
        p.set("filial", s.filial);
        p.set("data", std::string(s.data));
        p.set("saldo", s.saldo);
        c.execute(
            "INSERT INTO OBRIX_FIS.SALDO_CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, ID_FILIAL, DATA, SALDO) "
            "VALUES (2, :filial, TO_DATE(:data, 'DD/MM/YYYY'), :saldo)",
            p);
    }
    struct Case {
        const char* expr;
        double expected;
    } cases[] = {
        {"OBRIX_MAT.ESTOQUE_ATUAL(10, TO_DATE('30/11/2024', 'DD/MM/YYYY'))", 120},
        {"OBRIX_MAT.ESTOQUE_ATUAL(10, TO_DATE('30/11/2024', 'DD/MM/YYYY'), 1)", 70},
        {"OBRIX_MAT.ESTOQUE_ATUAL(10, TO_DATE('30/11/2024', 'DD/MM/YYYY'), 2)", 50},
        {"OBRIX_MAT.ESTOQUE_ATUAL(10, TO_DATE('30/11/2024', 'DD/MM/YYYY'), NULL)", 120},
        {"OBRIX_MAT.CUSTO_MEDIO(10, TO_DATE('30/11/2024', 'DD/MM/YYYY'))", 3},
        {"OBRIX_MAT.CUSTO_MEDIO(10, TO_DATE('30/11/2024', 'DD/MM/YYYY'), 2)", 4},
        // The latest balance before the date: of every branch (the two of 31/10 added), then of one.
        {"OBRIX_FIS.PKG_CONTA_CONTABIL.SALDO_ANTERIOR(2, TO_DATE('01/12/2024', 'DD/MM/YYYY'))", 107},
        {"OBRIX_FIS.PKG_CONTA_CONTABIL.SALDO_ANTERIOR(2, TO_DATE('01/12/2024', 'DD/MM/YYYY'), 3)", 40},
        {"OBRIX_FIS.PKG_CONTA_CONTABIL.SALDO_ANTERIOR(2, TO_DATE('01/12/2024', 'DD/MM/YYYY'), 0)", 100},
        {"OBRIX_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(1)", 1},
        {"OBRIX_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(2)", 0},
        {"OBRIX_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS('1.1')", 1},
        {"OBRIX_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS('1.1.01')", 0},
    };
    for (const auto& k : cases)
        EXPECT_DOUBLE_EQ(value(k.expr).asFloat(), k.expected) << k.expr;
}

TEST(ContingencySequence, AContingencyParameterKeepsOnlyItsOwnDocuments) {
    erpdb::Fixture f;
    int emp = f.company();
    auto cli = f.participant();
    struct Doc {
        const char* numero;
        int parametro;
    } docs[] = {{"20", 1}, {"21", 1}, {"22", 2}, {"23", 1}};
    for (const auto& d : docs) {
        const auto id =
            f.document({.empresa = emp, .participante = cli, .documento = d.numero, .formaEmissao = 2});
        Params p;
        p.set("id", id);
        p.set("parametro", d.parametro);
        f.connection().execute("UPDATE OBRIX_NFE.NOTA_FISCAL SET ID_PARAMETROS_NFE_CONTINGENCIA = :parametro "
                               "WHERE ID_NOTA_FISCAL = :id",
                               p);
    }
    struct Case {
        const char* parametro;
        int last;
    } cases[] = {{"NULL", 23}, {"1", 21}, {"2", 20}};
    for (const auto& k : cases) {
        Params p;
        p.set("emp", emp);
        auto v = f.connection().selectValue(
            std::string("SELECT OBRIX_NFE.SEQUENCIA_CONTINGENCIA(TO_DATE('01/11/2024', 'DD/MM/YYYY'), "
                        "TO_DATE('30/11/2024', 'DD/MM/YYYY'), 20, :emp, '1', ") +
                k.parametro + ") FROM DUAL",
            p);
        EXPECT_EQ(v.asInteger(), k.last) << k.parametro;
    }
}

// The period's runs, read once: every contingency number of the listed companies with the end of
// its run over the series (no parameter) and over its parameter, as SEQUENCIA_CONTINGENCIA gives
// it for that number. A supplier's note of a number (33) is none of the company's forms and leaves its
// run whole, and a note issued normally breaks the series (36).
TEST(ContingencySequence, ThePeriodsRunsAreTheFunctionsForEveryNumber) {
    erpdb::Fixture f;
    int emp = f.company();
    auto cli = f.participant();
    struct Doc {
        const char* numero;
        bool saida;
        int forma;
        int parametro; // 0: none
    } docs[] = {{"30", true, 2, 1},  {"31", true, 2, 1}, {"32", true, 5, 2}, {"33", true, 2, 1},
                {"33", false, 2, 0}, {"34", true, 2, 1}, {"36", true, 1, 0}, {"37", true, 2, 0}};
    for (const auto& d : docs) {
        const auto id = f.document({.empresa = emp,
                                    .saida = d.saida,
                                    .participante = cli,
                                    .documento = d.numero,
                                    .formaEmissao = d.forma});
        if (d.parametro == 0) continue;
        Params p;
        p.set("id", id);
        p.set("parametro", d.parametro);
        f.connection().execute("UPDATE OBRIX_NFE.NOTA_FISCAL SET ID_PARAMETROS_NFE_CONTINGENCIA = :parametro "
                               "WHERE ID_NOTA_FISCAL = :id",
                               p);
    }
    // Series, parameter ("-": the whole series), number, end of its run: by hand.
    const std::string esperado = "1|-|30|34\n1|-|31|34\n1|-|32|34\n1|-|33|34\n1|-|34|34\n1|-|37|37\n"
                                 "1|1|30|31\n1|1|31|31\n1|1|33|34\n1|1|34|34\n1|2|32|32";
    // The companies come from a key of OBRIX.CLAUSULA_IN: the company, and one without notes.
    for (int empresa : {emp, f.company()}) {
        Params k;
        k.set("numero", empresa);
        f.connection().execute("INSERT INTO OBRIX.CLAUSULA_IN (CHAVE, NUMERO) VALUES (41, :numero)", k);
    }
    auto cur = f.connection().openCursor(
        "SELECT S.SERIE, NVL(TO_CHAR(S.ID_PARAMETROS_NFE_CONTINGENCIA), '-') PARAMETRO, S.NUMERO, "
        "S.NUMERO_FINAL FROM TABLE(OBRIX_NFE.PPL_SEQUENCIA_CONTINGENCIA(TO_DATE('01/11/2024', 'DD/MM/YYYY'), "
        "TO_DATE('30/11/2024', 'DD/MM/YYYY'), 41)) S ORDER BY 2, 3");
    std::string linhas;
    while (cur.next()) {
        if (!linhas.empty()) linhas += "\n";
        linhas += cur.value(0).asString() + "|" + cur.value(1).asString() + "|" + cur.value(2).asString() +
                  "|" + cur.value(3).asString();
        Params q;
        q.set("emp", emp);
        q.set("doc", cur.value(2));
        const std::string parametro = cur.value(1).asString() == "-" ? "NULL" : cur.value(1).asString();
        const auto fim = f.connection().selectValue(
            "SELECT OBRIX_NFE.SEQUENCIA_CONTINGENCIA(TO_DATE('01/11/2024', 'DD/MM/YYYY'), "
            "TO_DATE('30/11/2024', 'DD/MM/YYYY'), :doc, :emp, '1', " +
                parametro + ") FROM DUAL",
            q);
        EXPECT_EQ(fim.asInt64(), cur.value(3).asInt64()) << linhas;
    }
    EXPECT_EQ(linhas, esperado);
}

// The presumed-credit procedure writes each flagged column on the listed document items and on
// their business rows of the note's side only.
TEST(PresumedCredit, ChangesTheListedItemsAndTheirBusinessRows) {
    erpdb::Fixture f;
    int emp = f.company();
    auto part = f.participant();
    auto& c = f.connection();
    auto itemDe = [&](std::int64_t nota) {
        Params p;
        p.set("n", nota);
        return c.selectValue("SELECT MIN(ID_ITEM_NOTA) FROM OBRIX_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = :n", p)
            .asInt64();
    };
    const auto saida = f.document({.empresa = emp,
                                   .participante = part,
                                   .itens = {{.quantidade = 10, .valorUnitario = 50, .cfop = 5102}}});
    const auto entrada = f.document({.empresa = emp,
                                     .saida = false,
                                     .participante = part,
                                     .itens = {{.quantidade = 4, .valorUnitario = 25, .cfop = 1102}}});
    const auto itemSaida = itemDe(saida), itemEntrada = itemDe(entrada);
    {
        Params p;
        p.set("item", itemSaida);
        p.set("nota", saida);
        c.execute("INSERT INTO OBRIX_MAT.ITEM_NOTA_SERVICO (SEQUENCIAL_ITEM_SERVICO, ID_NOTA_FISCAL, "
                  "ID_ITEM_NOTA) VALUES (1, :nota, :item)",
                  p);
    }
    auto altera = [&](std::int64_t item, const char* tipo, const char* codigoDoc, const char* codigoApuracao,
                      int historico, double aliquota, int base) {
        Params p;
        p.set("item", item);
        c.execute("DELETE FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 99");
        c.execute("INSERT INTO OBRIX.CLAUSULA_IN (CHAVE, NUMERO) VALUES (99, :item)", p);
        p.set("doc", std::string(codigoDoc));
        p.set("apu", std::string(codigoApuracao));
        p.set("hist", historico);
        p.set("aliq", aliquota);
        p.set("base", base);
        p.set("tipo", std::string(tipo));
        c.execute(
            "BEGIN OBRIX_FIS.PKG_APURACAO_ICMS.ALTERA_CREDPRESUMIDO_OUTORGADO(1, :doc, 1, :apu, 1, :hist, "
            "1, :aliq, :base, :tipo); END;",
            p);
    };
    auto linha = [&](const char* tabela, std::int64_t item) {
        Params p;
        p.set("item", item);
        return c
            .selectValue(std::string("SELECT NVL(COD_AJUSTE_CREDITO_PRESUMIDO, '-') || '/' || "
                                     "NVL(COD_AJUSTE_PRESUMIDO_APURACAO, '-') || '/' || "
                                     "NVL(TO_CHAR(ID_HISTORICO_CRED_PRESUMIDO), '-') FROM ") +
                             tabela + " WHERE ID_ITEM_NOTA = :item",
                         p)
            .asString();
    };
    auto credito = [&](std::int64_t item) {
        Params p;
        p.set("item", item);
        auto cur = c.openCursor("SELECT ALIQUOTA_CREDITO_PRESUMIDO, BASE_CREDITO_PRESUMIDO, "
                                "VALOR_CREDITO_PRESUMIDO, BASE_CALCULO_ICMS FROM OBRIX_NFE.ITEM_NOTA "
                                "WHERE ID_ITEM_NOTA = :item",
                                p);
        EXPECT_TRUE(cur.next());
        return std::vector<double>{cur.value(0).asFloat(), cur.value(1).asFloat(), cur.value(2).asFloat(),
                                   cur.value(3).asFloat()};
    };

    altera(itemSaida, "S", "SP10000001", "SP020001", 7, 5, 1);
    EXPECT_EQ(linha("OBRIX_NFE.ITEM_NOTA", itemSaida), "SP10000001/SP020001/7");
    EXPECT_EQ(linha("OBRIX_VEN.ITEM_SAIDA_PRODUTO", itemSaida), "SP10000001/SP020001/7");
    EXPECT_EQ(linha("OBRIX_MAT.ITEM_NOTA_SERVICO", itemSaida), "SP10000001/SP020001/7");
    const auto s = credito(itemSaida);
    EXPECT_DOUBLE_EQ(s[0], 5);
    EXPECT_DOUBLE_EQ(s[1], s[3]);
    EXPECT_DOUBLE_EQ(s[2], platform::roundHalfAway(s[3] * 5 / 100, 2));
    EXPECT_EQ(linha("OBRIX_NFE.ITEM_NOTA", itemEntrada), "-/-/-");
    EXPECT_EQ(linha("OBRIX_MAT.ITEM_ENTRADA", itemEntrada), "-/-/-");

    // An incoming note's item: its entry row changes, the outgoing rows keep their values; blank
    // codes, history 0 and rate 0 clear the columns.
    altera(itemEntrada, "E", "SP10000002", "SP020002", 9, 3, 0);
    EXPECT_EQ(linha("OBRIX_NFE.ITEM_NOTA", itemEntrada), "SP10000002/SP020002/9");
    EXPECT_EQ(linha("OBRIX_MAT.ITEM_ENTRADA", itemEntrada), "SP10000002/SP020002/9");
    EXPECT_DOUBLE_EQ(credito(itemEntrada)[1], 0) << "the base is left unless asked for";
    EXPECT_EQ(linha("OBRIX_VEN.ITEM_SAIDA_PRODUTO", itemSaida), "SP10000001/SP020001/7");
    altera(itemEntrada, "E", "  ", "", 0, 0, 0);
    EXPECT_EQ(linha("OBRIX_NFE.ITEM_NOTA", itemEntrada), "-/-/-");
    EXPECT_EQ(linha("OBRIX_MAT.ITEM_ENTRADA", itemEntrada), "-/-/-");
    Params p;
    p.set("item", itemEntrada);
    EXPECT_TRUE(
        c.selectValue("SELECT ALIQUOTA_CREDITO_PRESUMIDO FROM OBRIX_NFE.ITEM_NOTA WHERE ID_ITEM_NOTA = :item",
                      p)
            .isNull());
}

} // namespace
