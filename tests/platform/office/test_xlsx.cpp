#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/office/xlsx.h"
#include "platform/report/pipeline.h"
#include "tests/support/filereaders.h"
#include "tests/support/tempdir.h"

using namespace platform;
using namespace platform::office;
namespace fs = std::filesystem;

namespace {

using TempDir = testsupport::TempDir;

std::string unzip(const fs::path& file, const std::string& member) {
    return testsupport::unzipMember(file, member);
}

using Cell = testsupport::SheetCell;
using testsupport::sharedStrings;

std::map<std::string, Cell> cells(const std::string& sheetXml, const std::vector<std::string>& shared) {
    return testsupport::sheetCells(sheetXml, shared);
}

} // namespace

TEST(OfficeXlsx, TypedCellsKeepCodesAsTextAndNumbersAndDatesAsNumbers) {
    TempDir dir;
    fs::path file = dir.path() / "exportação.xlsx";
    {
        Workbook wb(file.string());
        Sheet& s = wb.addSheet("Relatório");
        s.writeHeader(0, {"CNPJ", "CFOP", "Valor", "Emissão", "Descrição"});
        s.write(1, 0, Variant("00123456000199"));
        s.write(1, 1, Variant("5102"));
        s.writeNumber(1, 2, 1234.5, "#,##0.00");
        s.writeDate(1, 3, DateTime::fromCivil(2026, 12, 15));
        s.write(1, 4, Variant("Operação com ST"));
        s.write(2, 2, Variant(7));
        s.write(2, 3, Variant(DateTime::fromCivil(2026, 1, 2, 12, 0)));
        s.write(2, 4, Variant()); // Null: an empty cell
        s.setColumnWidth(0, 20);
        Sheet& s2 = wb.addSheet("Resumo");
        s2.writeText(0, 0, "segunda folha");
        wb.close();
    }
    ASSERT_TRUE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    std::string workbook = unzip(file, "xl/workbook.xml");
    EXPECT_NE(workbook.find("name=\"Relatório\""), std::string::npos);
    EXPECT_NE(workbook.find("name=\"Resumo\""), std::string::npos);
    std::string sheet = unzip(file, "xl/worksheets/sheet1.xml");
    auto c = cells(sheet, sharedStrings(file));
    struct Expect {
        const char* ref;
        bool text;
        const char* value;
    } expected[] = {
        {"A1", true, "CNPJ"},    {"A2", true, "00123456000199"}, {"B2", true, "5102"},
        {"C2", false, "1234.5"}, {"D2", false, "46371"},         {"E2", true, "Operação com ST"},
        {"C3", false, "7"},      {"D3", false, "46024.5"},
    };
    for (const auto& e : expected) {
        ASSERT_TRUE(c.count(e.ref)) << e.ref;
        const Cell& cell = c[e.ref];
        EXPECT_EQ(cell.type == "s" || cell.type == "inlineStr" || cell.type == "str", e.text)
            << e.ref << " " << cell.type;
        EXPECT_EQ(cell.value, e.value) << e.ref;
    }
    EXPECT_FALSE(c.count("E3"));
    // styles: bold header, the number format and the date format
    std::string styles = unzip(file, "xl/styles.xml");
    EXPECT_NE(styles.find("<b/>"), std::string::npos);
    EXPECT_NE(styles.find("formatCode=\"dd/mm/yyyy\""), std::string::npos);
    EXPECT_NE(styles.find("formatCode=\"dd/mm/yyyy hh:mm:ss\""), std::string::npos);
    EXPECT_FALSE(c["A1"].style.empty()); // bold header
    EXPECT_FALSE(c["D2"].style.empty()); // date format
    EXPECT_NE(sheet.find("width=\"20."), std::string::npos);
}

TEST(OfficeXlsx, RowsOfAPipelineTypedByTheirFields) {
    TempDir dir;
    fs::path file = dir.path() / "grid.xlsx";
    using report::ColumnType;
    report::MemoryPipeline rows({{"CODIGO_EMPRESA", ColumnType::Integer, "Empresa"},
                                 {"CFOP", ColumnType::String},
                                 {"VALOR", ColumnType::Float},
                                 {"DATA", ColumnType::DateTime}});
    rows.addRow({1, "5102", 10.25, DateTime::fromCivil(2026, 12, 1)});
    rows.addRow({2, "0001", Variant(), DateTime::fromCivil(2026, 12, 2)});
    {
        Workbook wb(file.string());
        EXPECT_EQ(writeRows(wb.addSheet("Relatório"), rows), 2);
        wb.close();
    }
    auto c = cells(unzip(file, "xl/worksheets/sheet1.xml"), sharedStrings(file));
    EXPECT_EQ(c["A1"].value, "Empresa");
    EXPECT_EQ(c["A2"].value, "1");
    EXPECT_TRUE(c["A2"].type.empty());
    EXPECT_EQ(c["B3"].value, "0001");
    EXPECT_FALSE(c["B3"].type.empty());
    EXPECT_EQ(c["C2"].value, "10.25");
    EXPECT_FALSE(c.count("C3"));
    EXPECT_EQ(c["D3"].value, "46358");
}

TEST(OfficeXlsx, FailuresRaiseAndNeverLeaveAPartialFile) {
    TempDir dir;
    fs::path file = dir.path() / "erro.xlsx";
    std::ofstream(file) << "anterior";
    {
        Workbook wb(file.string());
        Sheet& s = wb.addSheet("A");
        EXPECT_THROW(wb.addSheet("A"), Error); // duplicate
        EXPECT_THROW(wb.addSheet("Nome[inválido]"), Error);
        EXPECT_THROW(wb.addSheet(std::string(40, 'x')), Error);
        s.writeText(5, 0, "linha 6");
        EXPECT_THROW(s.writeText(2, 0, "linha 3"), Error); // a row above the last written is refused
        EXPECT_THROW(s.writeNumber(2000000, 0, 1), Error); // past the last row of a sheet
        EXPECT_THROW(s.writeText(6, 0, std::string(40000, 'a')), Error);
        // no close(): the earlier file stays as it was
    }
    std::ifstream in(file);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "anterior");
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

    Workbook bad((dir.path() / "nao_existe" / "x.xlsx").string());
    bad.addSheet("A").writeText(0, 0, "x");
    EXPECT_THROW(bad.close(), IoError);
}
