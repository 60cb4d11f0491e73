// Building the demo month: the time to generate N documents (with their items, stock movements
// and the reference data) into a database directory, and the time to read the month back
// through the fiscal views.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "erpdb/demo.h"
#include "erpdb/schema.h"

namespace {

std::filesystem::path benchDir(const char* name) {
    auto d = std::filesystem::temp_directory_path() /
             (std::string("bench_erpdb_") + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

// What a run of the demo made: its documents and items, and documents per second.
void counters(benchmark::State& state, int documents, std::int64_t items) {
    state.counters["documents"] = documents;
    state.counters["items"] = static_cast<double>(items);
    state.counters["docs_per_s"] =
        benchmark::Counter(static_cast<double>(documents), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DemoMonth(benchmark::State& state) {
    const int documents = static_cast<int>(state.range(0));
    std::int64_t items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dir = benchDir("month");
        auto conn = erpdb::openDatabase(dir.string());
        state.ResumeTiming();
        auto s = erpdb::generateDemo(*conn, {.documents = documents});
        items = s.documentItems;
        state.PauseTiming();
        conn.reset();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
    counters(state, documents, items);
}
BENCHMARK(BM_DemoMonth)->Arg(3500)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

// The demo database as erpdb-demo and the host's --demo make it: the folder's status file, the
// schema and the month (the generation keeps its journal in memory there).
void BM_DemoFolder(benchmark::State& state) {
    const int documents = static_cast<int>(state.range(0));
    std::int64_t items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto dir = benchDir("folder") / "demo";
        state.ResumeTiming();
        items = erpdb::createDemoDatabase(dir.string(), {.documents = documents}).documentItems;
        state.PauseTiming();
        std::filesystem::remove_all(dir.parent_path());
        state.ResumeTiming();
    }
    counters(state, documents, items);
}
BENCHMARK(BM_DemoFolder)->Arg(3500)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

void BM_ReadMonthThroughViews(benchmark::State& state) {
    auto dir = benchDir("views");
    auto conn = erpdb::openDatabase(dir.string());
    erpdb::generateDemo(*conn, {.documents = static_cast<int>(state.range(0))});
    std::int64_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        auto cur = conn->openCursor("SELECT ID_NOTA_FISCAL, CFOP, VALOR_CONTABIL, BASE_CALCULO_ICMS, "
                                    "VALOR_ICMS FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS "
                                    "WHERE CODIGO_EMPRESA IN (1, 2)");
        while (cur.next())
            ++rows;
    }
    state.counters["rows"] = static_cast<double>(rows);
    conn.reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadMonthThroughViews)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
