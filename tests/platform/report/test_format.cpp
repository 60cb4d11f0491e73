#include <gtest/gtest.h>

#include "platform/core/datetime.h"
#include "platform/report/format.h"
#include "platform/report/pipeline.h"
#include "platform/core/errors.h"

using namespace platform;
using namespace platform::report;

struct FloatCase {
    const char* format;
    double value;
    const char* expected;
};

TEST(ReportFormat, FormatFloat) {
    const FloatCase cases[] = {
        {"#,0.00", 1234.5, "1.234,50"},
        {"#,0.00", -1234.5, "-1.234,50"},
        {"#,0.00", 0, "0,00"},
        {"#,0.00", 2.675, "2,68"},          // half away from zero on the decimal value
        {"#,0.00", 1234567.891, "1.234.567,89"},
        {",0.00;-,0.00", -3.5, "-3,50"},
        {",0.00;-,0.00", 1000, "1.000,00"},
        {"###,000", 5, "005"},
        {"###,000", 1234, "1.234"},
        {"Total:,0", 1234, "Total:1.234"},
        {"0.##", 1.5, "1,5"},
        {"0.##", 2, "2"},
        {"#.00", 0.5, ",50"},
        {"0;(0);zero", -7, "(7)"},
        {"0;(0);zero", 0, "zero"},
        {"#,0.00", -0.001, "0,00"},          // no minus for a value that rounds to zero
        {"", 12.5, "12,5"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatFloat(c.format, c.value), c.expected) << c.format << " " << c.value;
}

TEST(ReportFormat, FormatDateTimeAndMasks) {
    DateTime d = DateTime::fromCivil(2026, 3, 7, 9, 5, 4);
    struct Case { const char* format; const char* expected; } dates[] = {
        {"dd/mm/yyyy", "07/03/2026"},
        {"dd/mm/yyyy hh:nn", "07/03/2026 09:05"},
        {"d/m/yy", "7/3/26"},
        {"hh:mm:ss", "09:05:04"},  // "mm" after an hour is minutes
        {"dd 'de' mmmm 'de' yyyy", "07 de março de 2026"},
        {"ddd", "sáb"},
    };
    for (const auto& c : dates) EXPECT_EQ(formatDateTime(c.format, d), c.expected) << c.format;

    struct MaskCase { const char* mask; const char* text; const char* expected; } masks[] = {
        {"99.999.999/9999-99;0;_", "00123456000199", "00.123.456/0001-99"},
        {"999.999.999.999;0;_", "110042490114", "110.042.490.114"},
        {"999.999.999.999;0;_", "1100424", "110.042.4__.___"},
        {"99.999-999;1;_", "12.345-678", "12.345-678"},
        {"99.999.999/9999-99;0;_", "", ""},
        {"99-99;0;_", "123456", "12-3456"},  // characters beyond the mask are kept, not dropped
    };
    for (const auto& c : masks) EXPECT_EQ(formatMaskText(c.mask, c.text), c.expected) << c.mask << " " << c.text;
}

TEST(ReportFormat, FormatValueByType) {
    EXPECT_EQ(formatValue(Variant(), "#,0.00"), "");
    EXPECT_EQ(formatValue(Variant(1234.5), "#,0.00"), "1.234,50");
    EXPECT_EQ(formatValue(Variant(42), ""), "42");
    EXPECT_EQ(formatValue(Variant(std::string("5102")), ""), "5102");
    EXPECT_EQ(formatValue(Variant(DateTime::fromCivil(2026, 1, 31)), ""), "31/01/2026");
    EXPECT_EQ(formatValue(Variant(DateTime::fromCivil(2026, 1, 31, 8, 30)), ""), "31/01/2026 08:30:00");
    EXPECT_EQ(formatValue(Variant(std::string("00123456000199")), "99.999.999/9999-99;0;_"), "00.123.456/0001-99");
}

TEST(ReportPipeline, MemoryPipelineWalksRowsAndKeepsLastRowAtEof) {
    MemoryPipeline p({{"CFOP", FieldType::String}, {"VALOR", FieldType::Float}});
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
    MemoryPipeline empty({{"A", FieldType::String}});
    empty.first();
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.value(0).isNull());
}
