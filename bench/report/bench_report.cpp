// Layout of a banded report of many detail rows read from a streaming pipeline (rows made
// on the fly, never stored), and the spreadsheet export of the same rows.
// Counters: pages, laid-out items, the model's size and the growth of resident memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <QGuiApplication>

#include <fmt/format.h>

#include "platform/office/xlsx.h"
#include "platform/report/devices.h"
#include "platform/report/report.h"

using namespace platform;
using namespace platform::report;

namespace {

double residentMb() {
    std::ifstream f("/proc/self/statm");
    long pages = 0, resident = 0;
    f >> pages >> resident;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

// Invoice-like rows generated on demand: the pipeline holds only the current row.
class GeneratedRows : public DataPipeline {
public:
    explicit GeneratedRows(long n) : n_(n) {
        fields_ = {{"CODIGO_EMPRESA", ColumnType::Integer}, {"DATA", ColumnType::DateTime},
                   {"CHAVE", ColumnType::String},           {"ESPECIE", ColumnType::String},
                   {"DOCUMENTO", ColumnType::String},       {"VALOR", ColumnType::Float},
                   {"DESCRICAO_ERRO", ColumnType::Memo}};
    }
    const std::vector<FieldDef>& fields() const override { return fields_; }
    void first() override { i_ = 0; }
    void next() override {
        if (i_ < n_) ++i_;
    }
    bool eof() const override { return i_ >= n_; }
    Variant value(int index) const override {
        long r = i_ < n_ ? i_ : n_ - 1;
        switch (index) {
        case 0:
            return Variant(static_cast<int>(1 + r / 2500));
        case 1:
            return Variant(DateTime::fromCivil(2026, 11, 1) + static_cast<double>(r % 30));
        case 2:
            return Variant(fmt::format("3526110012345600019955001{:09d}", r));
        case 3:
            return Variant(r % 2 ? "NFE" : "CTE");
        case 4:
            return Variant(fmt::format("{:06d}", r));
        case 5:
            return Variant(static_cast<double>(r % 1000) * 1.37);
        default:
            return Variant(r % 10 == 0
                               ? std::string("Documento sem inscrição estadual do destinatário; verifique o "
                                             "cadastro do participante antes de gerar o arquivo.")
                               : std::string("Base de cálculo divergente."));
        }
    }

private:
    std::vector<FieldDef> fields_;
    long n_, i_ = 0;
};

void build(Report& r, DataPipeline& p) {
    r.title = "Relação Inconsistências Contabilização";
    r.page.marginTop = r.page.marginLeft = r.page.marginRight = 6.35;
    r.page.marginBottom = 19.05;
    r.setPipeline(&p);
    Band& h = r.pageHeader(14);
    h.addSysData("titulo", SysDataKind::ReportTitle, 0, 0, 197, 6).align = Align::Right;
    h.addText("lbEmpresa", "Empresa: Empresa Exemplo Ltda", 0, 7, 120, 5);
    Band& f = r.pageFooter(8);
    f.frame.top = true;
    f.addSysData("emissao", SysDataKind::DateTime, 0, 1, 60, 4).text = "Emissão: ";
    f.addSysData("pag", SysDataKind::PageNofM, 137, 1, 60, 4).align = Align::Right;
    Section& s = r.mainSection();
    Band& ch = s.columnHeader(6);
    ch.transparent = false;
    ch.background = kSilver;
    const char* titles[] = {"Empresa", "Data", "Chave", "Espécie", "Documento", "Valor", "Descrição"};
    double lefts[] = {0, 14, 34, 100, 114, 132, 152};
    for (int i = 0; i < 7; ++i)
        ch.addText(fmt::format("h{}", i), titles[i], lefts[i], 0.5, 18, 5).font.bold = true;
    Group& g = s.addGroup("empresa", "CODIGO_EMPRESA", 6, 6);
    g.header->addField("gEmp", "CODIGO_EMPRESA", 0, 0, 40, 5).text = "";
    g.footer->addCalc("gSoma", CalcKind::Sum, "VALOR", 132, 0, 18, 5, "#,0.00").align = Align::Right;
    Band& d = s.detail(5);
    d.addField("dEmp", "CODIGO_EMPRESA", 0, 0, 12, 4).align = Align::Right;
    d.addField("dData", "DATA", 14, 0, 18, 4);
    d.addField("dChave", "CHAVE", 34, 0, 64, 4);
    d.addField("dEsp", "ESPECIE", 100, 0, 12, 4);
    d.addField("dDoc", "DOCUMENTO", 114, 0, 16, 4);
    d.addField("dValor", "VALOR", 132, 0, 18, 4, "#,0.00").align = Align::Right;
    d.addMemo("dDesc", "DESCRICAO_ERRO", 152, 0, 45, 4);
    Element& total = r.summary(8).addCalc("total", CalcKind::Sum, "VALOR", 120, 1, 30, 5, "#,0.00");
    total.reset = ResetScope::Report;
    total.text = "Total ";
}

std::size_t modelBytes(const Document& doc) {
    std::size_t b = doc.pages.capacity() * sizeof(Page);
    for (const auto& p : doc.pages) {
        b += p.items.capacity() * sizeof(Item);
        for (const auto& it : p.items)
            for (const std::string* s : {&it.text, &it.band, &it.element, &it.font.family})
                if (s->capacity() > 15) b += s->capacity() + 1; // heap part only
    }
    return b;
}

void BM_LayoutDetailRows(benchmark::State& state) {
    GeneratedRows rows(state.range(0));
    Report r;
    build(r, rows);
    double before = residentMb();
    Document doc;
    for (auto _ : state) {
        doc = Document{};
        doc = r.generate();
        benchmark::DoNotOptimize(doc.pages.data());
    }
    state.counters["pages"] = doc.pageCount();
    state.counters["items"] = static_cast<double>(doc.itemCount());
    state.counters["model_MB"] = static_cast<double>(modelBytes(doc)) / (1024.0 * 1024.0);
    state.counters["rss_growth_MB"] = residentMb() - before;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LayoutDetailRows)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PdfOfLaidOutRows(benchmark::State& state) {
    GeneratedRows rows(state.range(0));
    Report r;
    build(r, rows);
    Document doc = r.generate();
    std::string path = (std::filesystem::temp_directory_path() / "obx_bench_report.pdf").string();
    for (auto _ : state)
        writePdf(doc, path);
    state.counters["pages"] = doc.pageCount();
    state.counters["pdf_MB"] = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
    std::filesystem::remove(path);
}
BENCHMARK(BM_PdfOfLaidOutRows)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SpreadsheetRows(benchmark::State& state) {
    GeneratedRows rows(state.range(0));
    std::string path = (std::filesystem::temp_directory_path() / "obx_bench_report.xlsx").string();
    double before = residentMb();
    for (auto _ : state) {
        office::Workbook wb(path);
        office::writeRows(wb.addSheet("Relatório"), rows);
        wb.close();
    }
    state.counters["rss_growth_MB"] = residentMb() - before;
    state.counters["xlsx_MB"] = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SpreadsheetRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
