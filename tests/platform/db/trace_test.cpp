// The statement trace of a session and its replay: what the callers ran is recorded in order with
// the values of each open, what the packages ran inside a statement or a block is not, and the
// replay runs the same work again on another database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers.h"
#include "platform/db/db.h"

namespace {

using platform::db::CallContext;
using platform::db::Connection;
using platform::db::Params;
using platform::db::ProcedureCall;
using platform::db::Registry;
using platform::db::StatementTrace;
using platform::db::TracedStatement;
using Kind = platform::db::TracedStatement::Kind;

class Trace : public ::testing::Test {
protected:
    void SetUp() override {
        auto& r = Registry::global();
        // A function and a procedure that run SQL of their own on the caller's session.
        r.registerFunction(
            "OBRIX.PKG_TRACE_TESTE.TOTAL", 1, [](CallContext& c, const std::vector<Variant>& a) {
                Params p;
                p.set("g", a[0]);
                return c.connection().selectValue("SELECT SUM(V) FROM OBRIX.TRACE_T WHERE G = :g", p);
            });
        r.registerProcedure("OBRIX.PKG_TRACE_TESTE.DOBRA", {{"p_g"}},
                            [](CallContext& c, ProcedureCall& call) {
                                Params p;
                                p.set("g", call.arg(0));
                                c.connection().execute("UPDATE OBRIX.TRACE_T SET V = V * 2 WHERE G = :g", p);
                            });
    }
    void TearDown() override {
        Registry::global().unregister("OBRIX.PKG_TRACE_TESTE.TOTAL");
        Registry::global().unregister("OBRIX.PKG_TRACE_TESTE.DOBRA");
    }

    static std::unique_ptr<Connection> banco() {
        auto c = dbtest::memory();
        c->execute("CREATE TABLE OBRIX.TRACE_T (G NUMBER(3), V NUMBER(10))");
        return c;
    }

    // The run: inserts, a query re-opened per group, a function that reads, a block whose
    // procedure writes, and a transaction rolled back.
    static void run(Connection& c) {
        for (int g : {1, 2}) {
            for (int v : {10, 20}) {
                Params p;
                p.set("g", g);
                p.set("v", v * g);
                c.execute("INSERT INTO OBRIX.TRACE_T (G, V) VALUES (:g, :v)", p);
            }
        }
        platform::db::Query q(c);
        q.sql().setText("SELECT G, OBRIX.PKG_TRACE_TESTE.TOTAL(G) T FROM OBRIX.TRACE_T WHERE G = :g");
        for (int g : {1, 2}) {
            q.close();
            q.paramByName("g").setValue(g);
            q.open();
            while (!q.eof())
                q.next();
        }
        Params b;
        b.set("g", 2);
        c.execute("BEGIN OBRIX.PKG_TRACE_TESTE.DOBRA(p_g => :g); END;", b);
        c.startTransaction();
        c.execute("DELETE FROM OBRIX.TRACE_T");
        c.rollback();
    }
};

TEST_F(Trace, RecordsTheCallersStatementsInOrderWithTheValuesOfEachOpen) {
    auto c = banco();
    StatementTrace trace;
    run(*c); // off by default: nothing recorded, nothing refused
    EXPECT_EQ(c->trace(), nullptr);
    c->setTrace(&trace);
    run(*c);
    c->setTrace(nullptr);
    c->execute("DELETE FROM OBRIX.TRACE_T WHERE G = 9"); // after the trace: not recorded

    struct Esperado {
        Kind kind;
        std::string inicio;  // start of the text
        std::string valores; // name=value of the bound values
    };
    const std::vector<Esperado> esperado = {
        {Kind::Execute, "INSERT", "g=1 v=10"},
        {Kind::Execute, "INSERT", "g=1 v=20"},
        {Kind::Execute, "INSERT", "g=2 v=20"},
        {Kind::Execute, "INSERT", "g=2 v=40"},
        {Kind::Query, "SELECT G, OBRIX.PKG_TRACE_TESTE.TOTAL", "g=1"},
        {Kind::Query, "SELECT G, OBRIX.PKG_TRACE_TESTE.TOTAL", "g=2"},
        {Kind::Execute, "BEGIN OBRIX.PKG_TRACE_TESTE.DOBRA", "g=2"},
        {Kind::Start, "", ""},
        {Kind::Execute, "DELETE FROM OBRIX.TRACE_T", ""},
        {Kind::Rollback, "", ""},
    };
    ASSERT_EQ(trace.statements().size(), esperado.size());
    for (std::size_t i = 0; i < esperado.size(); ++i) {
        const TracedStatement& s = trace.statements()[i];
        SCOPED_TRACE("statement " + std::to_string(i));
        EXPECT_EQ(s.kind, esperado[i].kind);
        const std::string texto = s.sql ? *s.sql : std::string();
        EXPECT_EQ(texto.substr(0, esperado[i].inicio.size()), esperado[i].inicio);
        std::string valores;
        for (int k = 0; k < s.params.count(); ++k)
            valores += (k ? " " : "") + s.params[k].name() + "=" + s.params[k].asString();
        EXPECT_EQ(valores, esperado[i].valores);
    }
    // One copy of a text re-opened.
    EXPECT_EQ(trace.statements()[4].sql.get(), trace.statements()[5].sql.get());
}

TEST_F(Trace, ReplayDoesTheSameWorkOnAnotherDatabase) {
    auto original = banco();
    StatementTrace trace;
    original->setTrace(&trace);
    run(*original);
    original->setTrace(nullptr);

    auto copia = banco();
    std::vector<double> segundos;
    const auto r = platform::db::replay(*copia, trace, &segundos);
    EXPECT_EQ(r.statements, static_cast<std::int64_t>(trace.statements().size()));
    EXPECT_EQ(segundos.size(), trace.statements().size());
    // Two rows per group, two columns each, read from the two opens of the query.
    EXPECT_EQ(r.rows, 4);
    EXPECT_EQ(r.values, 8);
    const std::string linhas = "SELECT G, V FROM OBRIX.TRACE_T ORDER BY G, V";
    EXPECT_EQ(dbtest::rows(*copia, linhas), dbtest::rows(*original, linhas));
    EXPECT_EQ(dbtest::rows(*copia, linhas), "1|10\n1|20\n2|40\n2|80");
    EXPECT_FALSE(copia->inTransaction());
}

// In one transaction, as a run reads: the run's own transaction becomes a savepoint, so its
// rollback takes back its delete alone, and the one transaction ends committed.
TEST_F(Trace, ReplayInOneTransactionDoesTheSameWorkAndKeepsTheRunsRollback) {
    auto original = banco();
    StatementTrace trace;
    original->setTrace(&trace);
    run(*original);
    original->setTrace(nullptr);

    auto copia = banco();
    const auto r = platform::db::replayInOneTransaction(*copia, trace);
    EXPECT_EQ(r.rows, 4);
    const std::string linhas = "SELECT G, V FROM OBRIX.TRACE_T ORDER BY G, V";
    EXPECT_EQ(dbtest::rows(*copia, linhas), "1|10\n1|20\n2|40\n2|80");
    EXPECT_FALSE(copia->inTransaction());

    // Not inside a transaction the caller holds open.
    auto aberta = banco();
    aberta->startTransaction();
    EXPECT_ANY_THROW(platform::db::replayInOneTransaction(*aberta, trace));
    EXPECT_TRUE(aberta->inTransaction());
    aberta->rollback();
}

TEST_F(Trace, ReplayRaisesWhereTheStatementFails) {
    StatementTrace trace;
    trace.record(Kind::Query, "SELECT X FROM OBRIX.TRACE_INEXISTENTE");
    auto c = banco();
    try {
        platform::db::replay(*c, trace);
        FAIL() << "replay of a missing table ran";
    } catch (const platform::db::DatabaseError& e) {
        EXPECT_EQ(e.code(), 942);
    }
}

} // namespace
