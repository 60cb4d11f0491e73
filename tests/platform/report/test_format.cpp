#include <gtest/gtest.h>

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/report/format.h"
#include "platform/report/pipeline.h"

using namespace platform;
using namespace platform::report;

// The number, date and mask rules themselves are tested with the core's display formats;
// here the report's names and the report's own settings reaching them.
TEST(ReportFormat, FieldFormatsFollowTheReportSettings) {
    NlsSettings english;
    english.decimalSep = '.';
    english.groupSep = ',';
    EXPECT_EQ(formatFloat("#,0.00", 1234.5, english), "1,234.50");
    EXPECT_EQ(formatFloat("#,0.00", 1234.5), "1.234,50");
    EXPECT_EQ(formatValue(Variant(1234.5), "#,0.00", english), "1,234.50");
    EXPECT_EQ(formatValue(Variant(12.5), "", english), "12.5");
    EXPECT_EQ(formatDateTime("dd/mm/yyyy hh:nn", DateTime::fromCivil(2026, 3, 7, 9, 5, 4)),
              "07/03/2026 09:05");
    EXPECT_EQ(formatMaskText("99.999-999;0;_", "12345678"), "12.345-678");
}

TEST(ReportFormat, FormatValueByType) {
    EXPECT_EQ(formatValue(Variant(), "#,0.00"), "");
    EXPECT_EQ(formatValue(Variant(1234.5), "#,0.00"), "1.234,50");
    EXPECT_EQ(formatValue(Variant(42), ""), "42");
    EXPECT_EQ(formatValue(Variant(std::string("5102")), ""), "5102");
    EXPECT_EQ(formatValue(Variant(DateTime::fromCivil(2026, 1, 31)), ""), "31/01/2026");
    EXPECT_EQ(formatValue(Variant(DateTime::fromCivil(2026, 1, 31, 8, 30)), ""), "31/01/2026 08:30:00");
    EXPECT_EQ(formatValue(Variant(std::string("00123456000199")), "99.999.999/9999-99;0;_"),
              "00.123.456/0001-99");
}

TEST(ReportPipeline, MemoryPipelineWalksRowsAndKeepsLastRowAtEof) {
    MemoryPipeline p({{"CFOP", ColumnType::String}, {"VALOR", ColumnType::Float}});
    p.addRow({"5102", 10.0});
    p.addRow({"6102", 20.0});
    EXPECT_THROW(p.addRow(std::vector<Variant>{Variant("1")}), Error);
    EXPECT_EQ(p.fieldIndex("valor"), 1);
    EXPECT_THROW(p.fieldIndex("NADA"), Error);
    p.first();
    EXPECT_EQ(p.fieldValue("CFOP").asString(), "5102");
    p.next();
    p.next();
    EXPECT_TRUE(p.eof());
    EXPECT_EQ(p.fieldValue("CFOP").asString(), "6102");
    MemoryPipeline empty({{"A", ColumnType::String}});
    empty.first();
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.value(0).isNull());
}
