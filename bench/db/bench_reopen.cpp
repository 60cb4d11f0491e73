// A child query re-opened with a new parameter for each parent row (what a generator does for the
// items of every document): through Query beside a raw reset-and-rebind loop of the same statement.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "platform/db/db.h"
#include "platform/db/internal.h"

using namespace platform::db;

namespace {

constexpr int kDocs = 100000;
const char* kChild =
    "SELECT ID_ITEM, COD_ITEM, VALOR FROM OBRIX_FIS.ITEM_DOC WHERE ID_DOC = :id_doc ORDER BY ID_ITEM";

Connection& db() {
    static std::unique_ptr<Connection> shared = [] {
        auto c = Connection::openMemory();
        c->execute(
            "CREATE TABLE OBRIX_FIS.ITEM_DOC (ID_ITEM NUMBER(10) PRIMARY KEY, ID_DOC NUMBER(10) NOT NULL, "
            "COD_ITEM VARCHAR2(20), VALOR NUMBER(15,2))");
        c->execute("CREATE INDEX OBRIX_FIS.ITEM_DOC_DOC ON OBRIX_FIS.ITEM_DOC (ID_DOC)");
        // Two items a document, filled below the dialect (a generator of rows is not Oracle SQL).
        char* err = nullptr;
        sqlite3_exec(c->sqliteHandle(),
                     "INSERT INTO OBRIX.\"OBRIX_FIS.ITEM_DOC\" WITH RECURSIVE S(X) AS (SELECT 1 UNION ALL "
                     "SELECT X + 1 FROM S "
                     "WHERE X < 200000) SELECT X, (X + 1) / 2, 'ITEM' || X, X * 0.25 FROM S",
                     nullptr, nullptr, &err);
        if (err) {
            fprintf(stderr, "%s\n", err);
            std::abort();
        }
        return c;
    }();
    return *shared;
}

// The floor: one prepared statement, reset and re-bound for each document, columns read as text.
void RawResetRebind(benchmark::State& state) {
    sqlite3* h = db().sqliteHandle();
    std::string sql = translate(db(), kChild).sql;
    detail::Statement st;
    if (detail::Statement::prepare(h, sql, st) != SQLITE_OK) std::abort();
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (int d = 1; d <= kDocs; ++d) {
            st.reset();
            st.bindInt64(1, d);
            while (st.step() == SQLITE_ROW) {
                for (int i = 0; i < 3; ++i)
                    bytes += st.columnText(i).size();
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["reopens"] = kDocs;
    state.counters["us_per_reopen"] =
        benchmark::Counter(static_cast<double>(kDocs) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same through Query: close, a new parameter value, open, every row's fields as text.
void QueryReopen(benchmark::State& state) {
    Connection& c = db();
    Query q(c);
    q.setUniDirectional(state.range(0) != 0);
    q.setSql(kChild);
    Param& id = q.paramByName("id_doc");
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (int d = 1; d <= kDocs; ++d) {
            q.close();
            id.setAsInteger(d);
            q.open();
            for (; !q.eof(); q.next())
                for (int i = 0; i < 3; ++i)
                    bytes += q.fields(i).asString().size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["reopens"] = kDocs;
    state.counters["us_per_reopen"] =
        benchmark::Counter(static_cast<double>(kDocs) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(RawResetRebind)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(QueryReopen)->Arg(0)->ArgName("uniDirectional")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(QueryReopen)->Arg(1)->ArgName("uniDirectional")->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
