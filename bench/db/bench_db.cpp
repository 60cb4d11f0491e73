// Reading through Query beside a raw sqlite3_step loop over the same statement, and the cost of
// translating a statement.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "platform/db/db.h"
#include "platform/db/internal.h"

using namespace platform::db;

namespace {

constexpr int kRows = 1000000;
const char* kSelect =
    "SELECT ID, CODIGO, NOME, VALOR, QTD, DATA, UF, CFOP, ALIQ, OBS FROM OBRIX_FIS.ITENS ORDER BY ID";

Connection& db() {
    static std::unique_ptr<Connection> shared = [] {
        auto c = Connection::openMemory();
        c->execute("CREATE TABLE OBRIX_FIS.ITENS (ID NUMBER(10) PRIMARY KEY, CODIGO VARCHAR2(10), NOME "
                   "VARCHAR2(40), "
                   "VALOR NUMBER(15,2), QTD NUMBER(15,3), DATA DATE, UF CHAR(2), CFOP VARCHAR2(5), ALIQ "
                   "NUMBER(5,2), "
                   "OBS VARCHAR2(60))");
        // A million rows, generated below the dialect (a row generator is not Oracle SQL).
        char* err = nullptr;
        sqlite3_exec(
            c->sqliteHandle(),
            "INSERT INTO OBRIX.\"OBRIX_FIS.ITENS\" WITH RECURSIVE S(X) AS (SELECT 1 UNION ALL SELECT X + 1 "
            "FROM S WHERE X < 1000000) "
            "SELECT X, printf('%08d', X), 'Produto numero ' || X, X * 1.25, X % 1000 + 0.5, 2460000 "
            "+ X % 365, 'SP', "
            "'5102', 18, CASE WHEN X % 3 = 0 THEN NULL ELSE 'observacao do item ' || X END FROM S",
            nullptr, nullptr, &err);
        if (err) std::abort();
        return c;
    }();
    return *shared;
}

const char* kNames[] = {"ID", "CODIGO", "NOME", "VALOR", "QTD", "DATA", "UF", "CFOP", "ALIQ", "OBS"};

// The raw loop: the same statement (as the layer runs it), every column read as text.
void RawSqliteStep(benchmark::State& state) {
    sqlite3* h = db().sqliteHandle();
    std::string sql = translate(db(), kSelect).sql;
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql.c_str(), -1, &st, nullptr);
        std::size_t bytes = 0;
        long n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < 10; ++i) {
                const unsigned char* t = sqlite3_column_text(st, i);
                std::string s(t ? reinterpret_cast<const char*>(t) : "",
                              static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
                bytes += s.size();
            }
            ++n;
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(bytes);
        state.counters["rows"] = static_cast<double>(n);
    }
}

void QueryFieldByNameAsString(benchmark::State& state) {
    bool uni = state.range(0) != 0;
    Connection& c = db(); // built before the timing
    for (auto _ : state) {
        Query q(c);
        q.setUniDirectional(uni);
        q.setSql(kSelect);
        q.open();
        std::size_t bytes = 0;
        long n = 0;
        for (; !q.eof(); q.next()) {
            for (const char* f : kNames)
                bytes += q.fieldByName(f).asString().size();
            ++n;
        }
        benchmark::DoNotOptimize(bytes);
        state.counters["rows"] = static_cast<double>(n);
    }
}

// Translation of a statement of the size the windows use (no cache: a fresh text each time).
void TranslateStatement(benchmark::State& state) {
    Connection& c = db();
    std::string base =
        "SELECT A.ID, A.CODIGO, NVL(A.VALOR, 0) * A.QTD TOTAL, TO_CHAR(A.DATA, 'DD/MM/YYYY') DATA_TXT, "
        "A.UF || '-' || A.CFOP CHAVE, DECODE(A.ALIQ, 18, 'Normal', 'Outra') TIPO\n"
        "FROM OBRIX_FIS.ITENS A\n/* Clausula WHERE */\nWHERE A.DATA BETWEEN :DATA_INI AND :DATA_FIM AND A.UF "
        "= :UF\n"
        "AND A.ID IN (SELECT NUMERO FROM OBRIX_FIS.ITENS WHERE ID > 0)\n/* Clausula ORDER BY */\nORDER BY "
        "A.ID";
    long k = 0;
    for (auto _ : state) {
        std::string sql = base + " /*PRG#" + std::to_string(++k) + "*/";
        benchmark::DoNotOptimize(translate(c, sql));
    }
}

// The same statement again: what a window pays once the text was translated on this connection.
void TranslateStatementCached(benchmark::State& state) {
    Connection& c = db();
    const std::string sql = "SELECT A.ID, A.CODIGO, NVL(A.VALOR, 0) * A.QTD TOTAL FROM OBRIX_FIS.ITENS A "
                            "WHERE A.UF = :UF ORDER BY A.ID";
    for (auto _ : state)
        benchmark::DoNotOptimize(c.impl().translation(sql));
}

} // namespace

BENCHMARK(RawSqliteStep)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(QueryFieldByNameAsString)
    ->Arg(1)
    ->ArgName("uniDirectional")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(QueryFieldByNameAsString)
    ->Arg(0)
    ->ArgName("uniDirectional")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(TranslateStatement)->Unit(benchmark::kMicrosecond);
BENCHMARK(TranslateStatementCached)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
