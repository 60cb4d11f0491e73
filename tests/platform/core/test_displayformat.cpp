#include <gtest/gtest.h>

#include "platform/core/datetime.h"
#include "platform/core/displayformat.h"
#include "platform/core/nls.h"

using namespace platform;

namespace {

struct FloatCase {
    const char* format;
    double value;
    const char* expected;
};

// Brazilian separators, as the workstation's settings give them by default.
const NlsSettings kBrazil{};

} // namespace

TEST(DisplayFormat, FormatFloat) {
    const FloatCase cases[] = {
        // report fields
        {"#,0.00", 1234.5, "1.234,50"},
        {"#,0.00", -1234.5, "-1.234,50"},
        {"#,0.00", 0, "0,00"},
        {"#,0.00", 2.675, "2,68"}, // half away from zero on the decimal value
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
        {"#,0.00", -0.001, "0,00"}, // no minus for a value that rounds to zero
        {"", 12.5, "12,5"},
        // masks of the windows and of the grid's summaries
        {",0", 1234567, "1.234.567"},
        {",0", 0, "0"},
        {",0", -1234.4, "-1.234"},
        {"Total:,0", 12, "Total:12"},
        {"Total:,0", 12345, "Total:12.345"},
        {"#,##0.00", 1234.5, "1.234,50"},
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0.00", 2.675, "2,68"},
        {"#,##0.00", -0.001, "0,00"},
        {"0.00", 0.5, "0,50"},
        {"#.##", 0.5, ",5"},
        {"000", 7, "007"},
        {"0.00;(0.00)", -3.5, "(3,50)"},
        {"0.00;-0.00;zero", 0.001, "zero"}, // the zero section: rounds to zero under the first
        {"\"R$ \"#,##0.00", 10, "R$ 10,00"},
        {"", 1234.5, "1234,5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFloat(c.format, c.value, kBrazil), c.expected) << c.format << " " << c.value;
}

TEST(DisplayFormat, FormatDateTimeAndMasks) {
    DateTime d = DateTime::fromCivil(2026, 3, 7, 9, 5, 4);
    struct Case {
        const char* format;
        const char* expected;
    } dates[] = {
        {"dd/mm/yyyy", "07/03/2026"},
        {"dd/mm/yyyy hh:nn", "07/03/2026 09:05"},
        {"d/m/yy", "7/3/26"},
        {"hh:mm:ss", "09:05:04"}, // "mm" after an hour is minutes
        {"dd 'de' mmmm 'de' yyyy", "07 de março de 2026"},
        {"ddd", "sáb"},
    };
    for (const auto& c : dates)
        EXPECT_EQ(formatDateTime(c.format, d, kBrazil), c.expected) << c.format;

    struct MaskCase {
        const char* mask;
        const char* text;
        const char* expected;
    } masks[] = {
        {"99.999.999/9999-99;0;_", "00123456000199", "00.123.456/0001-99"},
        {"999.999.999.999;0;_", "110042490114", "110.042.490.114"},
        {"999.999.999.999;0;_", "1100424", "110.042.4__.___"},
        {"99.999-999;1;_", "12.345-678", "12.345-678"},
        {"99.999.999/9999-99;0;_", "", ""},
        {"99-99;0;_", "123456", "12-3456"}, // characters beyond the mask are kept, not dropped
    };
    for (const auto& c : masks)
        EXPECT_EQ(formatMaskText(c.mask, c.text), c.expected) << c.mask << " " << c.text;
}
