#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/office/xlsx.h"
#include "platform/report/pipeline.h"
#include "tests/platform/office/xls_reader.h"
#include "tests/support/tempdir.h"

using namespace platform;
using namespace platform::office;
namespace fs = std::filesystem;

namespace {

using TempDir = testsupport::TempDir;

std::string contents(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

} // namespace

TEST(OfficeXls, FormatFollowsTheFileName) {
    struct Case {
        const char* name;
        SpreadsheetFormat format;
    } cases[] = {
        {"a.xls", SpreadsheetFormat::Xls},      {"a.XLS", SpreadsheetFormat::Xls},
        {"/d/b.Xls", SpreadsheetFormat::Xls},   {"a.xlsx", SpreadsheetFormat::Xlsx},
        {"a.XLSX", SpreadsheetFormat::Xlsx},    {"semextensao", SpreadsheetFormat::Xlsx},
        {"a.xls.bak", SpreadsheetFormat::Xlsx},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatOfFile(c.name), c.format) << c.name;
}

TEST(OfficeXls, TypedCellsFormatsWidthsAndSheets) {
    TempDir dir;
    const fs::path file = dir.path() / "exportação.xls";
    {
        Workbook wb(file.string()); // by its name: the binary format
        EXPECT_EQ(wb.spreadsheetFormat(), SpreadsheetFormat::Xls);
        Sheet& s = wb.addSheet("Relatório");
        s.writeHeader(0, {"CNPJ", "CFOP", "Valor", "Emissão", "Descrição", "Ativo"});
        s.write(1, 0, Variant("00123456000199"));
        s.write(1, 1, Variant("5102"));
        s.writeNumber(1, 2, 1234.5, "#,##0.00");
        s.writeDate(1, 3, DateTime::fromCivil(2026, 12, 15));
        s.write(1, 4, Variant("Operação com ST"));
        s.writeBoolean(1, 5, true);
        s.write(2, 1, Variant("5102")); // a repeated text
        s.write(2, 2, Variant(7));
        s.write(2, 3, Variant(DateTime::fromCivil(2026, 1, 2, 12, 0)));
        s.write(2, 4, Variant()); // Null: an empty cell
        s.writeNumber(2, 5, 0.25, "0.00%", true);
        s.setColumnWidth(0, 20);
        wb.addSheet("Resumo").writeText(0, 0, "segunda folha");
        wb.close();
    }
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    const xlsreader::Book book = xlsreader::read(file);
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_EQ(book.sheets[0].name, "Relatório");
    EXPECT_EQ(book.sheets[1].name, "Resumo");
    EXPECT_LE(book.longestRecord, 8224u);
    const auto& c = book.sheets[0].cells;
    using K = xlsreader::Cell::Kind;
    struct Expect {
        unsigned row, col;
        K kind;
        const char* text;
        double number;
        const char* format;
        bool bold;
    } expected[] = {
        {0, 0, K::Text, "CNPJ", 0, "", true},
        {0, 3, K::Text, "Emissão", 0, "", true},
        {1, 0, K::Text, "00123456000199", 0, "", false},
        {1, 1, K::Text, "5102", 0, "", false},
        {1, 2, K::Number, "", 1234.5, "#,##0.00", false},
        {1, 3, K::Number, "", 46371, "dd/mm/yyyy", false},
        {1, 4, K::Text, "Operação com ST", 0, "", false},
        {1, 5, K::Boolean, "", 1, "", false},
        {2, 1, K::Text, "5102", 0, "", false},
        {2, 2, K::Number, "", 7, "", false},
        {2, 3, K::Number, "", 46024.5, "dd/mm/yyyy hh:mm:ss", false},
        {2, 5, K::Number, "", 0.25, "0.00%", true},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(fmt::format("{},{}", e.row, e.col));
        auto it = c.find({e.row, e.col});
        ASSERT_NE(it, c.end());
        EXPECT_EQ(it->second.kind, e.kind);
        if (e.kind == K::Text)
            EXPECT_EQ(it->second.text, e.text);
        else
            EXPECT_DOUBLE_EQ(it->second.number, e.number);
        EXPECT_EQ(book.formatOf(it->second), e.format);
        EXPECT_EQ(book.bold(it->second), e.bold);
    }
    EXPECT_FALSE(c.count({2, 4}));
    EXPECT_EQ(c.at({1, 3}).xf, 16u); // dates keep the workbook's date cell format
    EXPECT_EQ(book.sheets[0].rows, 3u);
    EXPECT_EQ(book.sheets[0].cols, 6u);
    EXPECT_DOUBLE_EQ(book.sheets[0].widths.at(0), 20);
    ASSERT_TRUE(book.sheets[1].cells.count({0, 0}));
    EXPECT_EQ(book.sheets[1].cells.at({0, 0}).text, "segunda folha");
}

TEST(OfficeXls, LimitsOfTheFormatAndFailuresLeaveNoFile) {
    TempDir dir;
    const fs::path file = dir.path() / "erro.xls";
    std::ofstream(file) << "anterior";
    {
        Workbook wb(file.string(), SpreadsheetFormat::Xls);
        Sheet& s = wb.addSheet("A");
        for (const std::string& bad :
             std::vector<std::string>{"A", "a", "Nome[inválido]", "x/y", "'aspas'", "", std::string(32, 'x')})
            EXPECT_THROW(wb.addSheet(bad), Error) << bad;
        EXPECT_NO_THROW(wb.addSheet(std::string(31, 'x')));
        s.writeText(5, 0, "linha 6");
        EXPECT_THROW(s.writeText(2, 0, "linha 3"), Error); // a row above the last written
        EXPECT_THROW(s.writeNumber(65536, 0, 1), XlsLimitError);
        EXPECT_THROW(s.writeText(6, 256, "x"), XlsLimitError);
        EXPECT_THROW(s.setColumnWidth(256, 10), XlsLimitError);
        EXPECT_THROW(s.writeText(6, 0, std::string(40000, 'a')), Error);
        try {
            s.writeBoolean(70000, 0, true);
            ADD_FAILURE() << "no error";
        } catch (const XlsLimitError& e) {
            EXPECT_NE(std::string(e.what()).find("exporte em XLSX"), std::string::npos);
        }
        // no close(): the earlier file stays as it was
    }
    EXPECT_EQ(contents(file), "anterior");
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

    // An .xlsx sheet takes the same cell past the binary format's limits.
    {
        Workbook wb((dir.path() / "grande.xlsx").string());
        EXPECT_NO_THROW(wb.addSheet("A").writeNumber(65536, 256, 1));
    }

    Workbook bad((dir.path() / "nao_existe" / "x.xls").string());
    bad.addSheet("A").writeText(0, 0, "x");
    EXPECT_THROW(bad.close(), IoError);
    EXPECT_FALSE(fs::exists(dir.path() / "nao_existe"));
}

TEST(OfficeXls, FullSheetOfDistinctTextsReadsBackWhole) {
    // Every row of the format with a distinct text: the shared table spans many records
    // and the cells go through the temporary file in many pieces.
    TempDir dir;
    const fs::path file = dir.path() / "cheia.xls";
    {
        Workbook wb(file.string());
        Sheet& s = wb.addSheet("Dados");
        for (int r = 0; r <= 65535; ++r) {
            s.writeText(r, 0, fmt::format("Empresa número {} de teste", r));
            s.writeNumber(r, 255, r);
        }
        EXPECT_THROW(s.writeText(65536, 0, "uma a mais"), XlsLimitError);
        wb.close();
    }
    const xlsreader::Book book = xlsreader::read(file);
    ASSERT_EQ(book.sheets.size(), 1u);
    const auto& c = book.sheets[0].cells;
    EXPECT_EQ(c.size(), 2u * 65536u);
    EXPECT_LE(book.longestRecord, 8224u);
    for (unsigned r : {0u, 1u, 8191u, 40000u, 65535u}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(c.at({r, 0}).text, fmt::format("Empresa número {} de teste", r));
        EXPECT_DOUBLE_EQ(c.at({r, 255}).number, r);
    }
    EXPECT_EQ(book.sheets[0].rows, 65536u);
    EXPECT_EQ(book.sheets[0].cols, 256u);
}

TEST(OfficeXls, RowsOfAPipelineAndAnEmptyWorkbook) {
    TempDir dir;
    using report::ColumnType;
    report::MemoryPipeline rows({{"CODIGO_EMPRESA", ColumnType::Integer, "Empresa"},
                                 {"CFOP", ColumnType::String},
                                 {"DATA", ColumnType::DateTime}});
    rows.addRow({1, "5102", DateTime::fromCivil(2026, 12, 1)});
    rows.addRow({2, "0001", Variant()});
    const fs::path file = dir.path() / "rel.XLS";
    {
        Workbook wb(file.string());
        EXPECT_EQ(writeRows(wb.addSheet("Relatório"), rows), 2);
        wb.close();
    }
    const auto book = xlsreader::read(file);
    const auto& c = book.sheets.at(0).cells;
    EXPECT_EQ(c.at({0, 0}).text, "Empresa");
    EXPECT_EQ(c.at({1, 0}).kind, xlsreader::Cell::Number);
    EXPECT_EQ(c.at({2, 1}).text, "0001");
    EXPECT_DOUBLE_EQ(c.at({1, 2}).number, 46357);
    EXPECT_FALSE(c.count({2, 2}));
    EXPECT_EQ(book.sheets[0].widths.size(), 3u);

    const fs::path empty = dir.path() / "vazia.xls";
    {
        Workbook wb(empty.string());
        wb.close();
    }
    const auto b2 = xlsreader::read(empty);
    ASSERT_EQ(b2.sheets.size(), 1u);
    EXPECT_TRUE(b2.sheets[0].cells.empty());
}
