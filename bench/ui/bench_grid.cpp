// Opening a grid on 100,000 rows and scrolling to its end, beside the raw query doing
// the same walk over its rows. The grid reads only the rows it paints.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

#include <cstdlib>
#include <memory>

#include "platform/db/db.h"
#include "platform/ui/ui.h"

namespace db = platform::db;
using namespace platform::ui;

namespace {

constexpr int kRows = 100000;

db::Connection& database() {
    static std::unique_ptr<db::Connection> conn = [] {
        auto c = db::Connection::openMemory();
        c->execute(
            "CREATE TABLE OBRIX.DOCUMENTO (ID NUMBER(10) PRIMARY KEY, NUMERO VARCHAR2(20), EMISSAO DATE, "
            "VALOR NUMBER(15,2), UF VARCHAR2(2))");
        c->execute("CREATE TABLE OBRIX.SEQ10 (N NUMBER(10))");
        for (int i = 0; i < 10; ++i)
            c->execute("INSERT INTO OBRIX.SEQ10 VALUES (" + std::to_string(i) + ")");
        // 10^5 rows from five copies of the digits.
        c->execute(
            "INSERT INTO OBRIX.DOCUMENTO SELECT a.N + b.N * 10 + d.N * 100 + e.N * 1000 + f.N * 10000 + 1, "
            "'NF-' || TO_CHAR(a.N + b.N * 10 + d.N * 100 + e.N * 1000 + f.N * 10000 + 1), "
            "TO_DATE('01/01/2024', 'DD/MM/YYYY') + a.N, (a.N + b.N) * 10.5, 'SP' "
            "FROM OBRIX.SEQ10 a, OBRIX.SEQ10 b, OBRIX.SEQ10 d, OBRIX.SEQ10 e, OBRIX.SEQ10 f");
        return c;
    }();
    return *conn;
}

const char* kSql = "SELECT ID, NUMERO, EMISSAO, VALOR, UF FROM OBRIX.DOCUMENTO ORDER BY ID";

// The raw query: open and walk to the last row, reading every row's fields.
void BM_RawQueryToEnd(benchmark::State& state) {
    db::Connection& c = database();
    for (auto _ : state) {
        db::Query q(c);
        q.setSql(kSql);
        q.open();
        double sum = 0;
        for (; !q.eof(); q.next())
            sum += q.fields(3).asFloat();
        benchmark::DoNotOptimize(sum);
        state.counters["rows"] = q.recordCount();
    }
}
BENCHMARK(BM_RawQueryToEnd)->Unit(benchmark::kMillisecond);

// The raw query: open, count and read the first page of rows (what a grid's first paint needs).
void BM_RawQueryOpenFirstPage(benchmark::State& state) {
    db::Connection& c = database();
    for (auto _ : state) {
        db::Query q(c);
        q.setSql(kSql);
        q.open();
        int n = q.recordCount();
        std::string text;
        for (int r = 1; r <= 30; ++r)
            text = q.valueAt(r, 1).asString();
        benchmark::DoNotOptimize(text);
        state.counters["rows"] = n;
    }
}
BENCHMARK(BM_RawQueryOpenFirstPage)->Unit(benchmark::kMillisecond);

// A form holding a client-aligned grid on the query (columns laid out by `columns`, none
// for the data set's own), the query opened and the first page painted; freed at the end.
struct ShownGrid {
    template <class Columns> ShownGrid(db::Query& q, Columns columns) {
        form = Form::create<Form>(nullptr, "F_Bench");
        form->setClientSize(800, 600);
        auto* ds = new DataSource(form, "DS", &q);
        grid = new DBGrid(form, "cxGrid1");
        grid->setAlign(Align::Client);
        columns(*grid);
        grid->setDataSource(ds);
        q.open();
        form->show();
        repaint();
    }
    explicit ShownGrid(db::Query& q) : ShownGrid(q, [](DBGrid&) {}) {}
    ~ShownGrid() { form->free(); }
    ShownGrid(const ShownGrid&) = delete;
    ShownGrid& operator=(const ShownGrid&) = delete;
    void repaint() { grid->view()->viewport()->repaint(); }

    Form* form = nullptr;
    DBGrid* grid = nullptr;
};

// The grid: open the query under a grid, paint, jump to the end and paint the last page.
void BM_GridOpenAndScrollToEnd(benchmark::State& state) {
    application();
    db::Connection& c = database();
    for (auto _ : state) {
        db::Query q(c);
        q.setSql(kSql);
        ShownGrid g(q, [](DBGrid& grid) {
            grid.addColumn("c1", "Código", "ID", 70);
            grid.addColumn("c2", "Número", "NUMERO", 120);
            grid.addColumn("c3", "Emissão", "EMISSAO", 90);
            grid.addColumn("c4", "Valor", "VALOR", 100)->setDisplayFormat("#,##0.00");
            grid.addColumn("c5", "UF", "UF", 40);
            grid.columnByField("ID")->setSummary(SummaryKind::Count, "Total:,0");
        });
        q.last(); // the grid follows the data set to its last row
        g.repaint();
        benchmark::DoNotOptimize(g.grid->footerText(g.grid->columnByField("ID")));
        state.counters["rows"] = g.grid->rowCount();
    }
}
BENCHMARK(BM_GridOpenAndScrollToEnd)->Unit(benchmark::kMillisecond);

// Opening the grid and painting its first page: only the rows shown are read.
void BM_GridOpen(benchmark::State& state) {
    application();
    db::Connection& c = database();
    for (auto _ : state) {
        db::Query q(c);
        q.setSql(kSql);
        ShownGrid g(q);
        state.counters["rows"] = g.grid->rowCount();
    }
}
BENCHMARK(BM_GridOpen)->Unit(benchmark::kMillisecond);

// The grid scrolled by its scroll bar (no data set walk): only the pages shown are read.
void BM_GridScrollBarToEnd(benchmark::State& state) {
    application();
    db::Connection& c = database();
    for (auto _ : state) {
        db::Query q(c);
        q.setSql(kSql);
        ShownGrid g(q);
        QScrollBar* bar = g.grid->view()->verticalScrollBar();
        bar->setValue(bar->maximum());
        g.repaint();
        state.counters["rows"] = g.grid->rowCount();
    }
}
BENCHMARK(BM_GridScrollBarToEnd)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    application();
    database();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
