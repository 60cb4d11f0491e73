#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/decimal.h"
#include "platform/core/errors.h"

using namespace platform;

namespace {

struct RoundCase {
    double value;
    int places;
    double expected;
};

// Values as a sum of REAL columns leaves them: the decimal meaning decides.
const double kThreeTimes1_15 = 1.15 + 1.15 + 1.15; // 3.4499999999999997
const double kTenTimes0_1 = [] {
    double s = 0;
    for (int i = 0; i < 10; ++i)
        s += 0.1;
    return s; // 0.9999999999999999
}();

TEST(Decimal, RoundHalfAwayFromZeroOnTheDecimalValue) {
    const RoundCase cases[] = {
        {2.675, 2, 2.68},
        {-2.5, 0, -3},
        {2.5, 0, 3},
        {1.005, 2, 1.01},
        {-1.005, 2, -1.01},
        {0.1 + 0.2, 2, 0.30},
        {0.145, 2, 0.15},
        {kThreeTimes1_15, 1, 3.5},
        {4.35 * 100, 0, 435},
        {1.005 * 1000, 0, 1005},
        {0.004, 2, 0},
        {0.005, 2, 0.01},
        {-0.004, 2, 0},
        {999.995, 2, 1000},
        {9.9999, 3, 10},
        {1234.5, -1, 1230},
        {1235, -1, 1240},
        {-1250, -2, -1300},
        {49.9, -2, 0},
        {0, 2, 0},
        {1e20, 2, 1e20},
        {123456789012.345, 2, 123456789012.35},
        {1.23456789e-10, 12, 1.23e-10},
        // Already at most that many decimals, and at most 15 digits: the value itself.
        {123456789012345.0, 2, 123456789012345.0},
        {999999999999.99, 2, 999999999999.99},
        {-0.25, 2, -0.25},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfAway(c.value, c.places), c.expected) << c.value << " at " << c.places;
    EXPECT_FALSE(std::signbit(roundHalfAway(-0.004, 2)));
    EXPECT_TRUE(std::isnan(roundHalfAway(NAN, 2)));
}

TEST(Decimal, TruncateTowardZeroOnTheDecimalValue) {
    const RoundCase cases[] = {
        {2.679, 2, 2.67},
        {-2.679, 2, -2.67},
        {0.1 + 0.2, 1, 0.3},
        {0.57 * 100, 0, 57},
        {kTenTimes0_1, 0, 1},
        {1e-20, 2, 0},
        {123.456, -1, 120},
        {1234.5678, 3, 1234.567},
        {-0.009, 2, 0},
        {5, 2, 5},
        {2.675, 2, 2.67},
        // Already at most that many decimals: the value itself, of 15 digits or more.
        {-1234.5, 3, -1234.5},
        {0.1, 12, 0.1},
        {99999999999999.9, 1, 99999999999999.9},
        {1e15 + 2, 2, 1e15 + 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(truncDecimal(c.value, c.places), c.expected) << c.value << " at " << c.places;
}

// The decimal meaning of a value as the C++ library writes it: its 15 significant digits
// (to_chars, 14 places after the first digit) read back as the nearest double.
double fifteenDigits(double v) {
    char buf[64];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14).ptr;
    double back = 0;
    std::from_chars(buf, end, back);
    return back;
}

// Values whose 15 digits are hard to get right: exact ties at the 15th digit (to even, as
// to_chars), a rounding that carries into a new digit, both sides of each power of ten and of
// the limits of the integer arithmetic (2^-26 and 10^15), binary fractions of 16 and 17 digits.
std::vector<double> hardValues() {
    std::vector<double> v = {100000000000000.5,
                             100000000000001.5,
                             999999999999999.5,
                             999999999999999.4,
                             999999999999998.5,
                             562949953421311.5,
                             0x1p-26,
                             0x1p-27,
                             1e15,
                             1e-8,
                             0.1,
                             1.0 / 3,
                             2.675,
                             1.005,
                             0.1 + 0.2,
                             4.35 * 100,
                             123456789012.345,
                             9007199254740991,
                             0x1p49 + 0.5,
                             12345678.9012345,
                             0.30000000000000004};
    for (int k = -9; k <= 16; ++k) {
        const double p = std::pow(10.0, k);
        v.push_back(p);
        v.push_back(std::nextafter(p, 0.0));
        v.push_back(std::nextafter(p, 1e300));
        v.push_back(p * 9.999999999999995);
    }
    for (int b = -30; b <= 52; ++b) {
        v.push_back(std::ldexp(1.0, b));
        v.push_back(std::nextafter(std::ldexp(1.0, b), 0.0));
    }
    return v;
}

// A fixed sample of what columns hold: amounts in cents, quantities and rates of up to six
// places, their products and quotients, and doubles of any bits from 2^-30 to 2^52.
std::vector<double> sampleValues() {
    std::mt19937_64 random(20261218);
    std::vector<double> v;
    std::uniform_int_distribution<std::int64_t> cents(0, 99999999999), units(0, 999999999);
    std::uniform_int_distribution<int> places(0, 6), exponent(-30, 52);
    std::uniform_int_distribution<std::uint64_t> mantissa(0, (std::uint64_t{1} << 52) - 1);
    for (int i = 0; i < 15000; ++i) {
        const double amount = static_cast<double>(cents(random)) / 100;
        const double quantity = static_cast<double>(units(random)) / std::pow(10.0, places(random));
        v.push_back(amount);
        v.push_back(quantity);
        v.push_back(amount * quantity / 1000);
        v.push_back(quantity == 0 ? 0 : amount / quantity);
        v.push_back(
            std::ldexp(1.0 + std::ldexp(static_cast<double>(mantissa(random)), -52), exponent(random)));
    }
    return v;
}

TEST(Decimal, FifteenDigitsAsTheLibraryWritesThem) {
    for (const auto& values : {hardValues(), sampleValues()})
        for (const double x : values)
            for (const double v : {x, -x}) {
                // Rounding beyond the 15th digit leaves the decimal meaning: the library's digits.
                ASSERT_EQ(numberAtScale(v, 40), fifteenDigits(v)) << std::hexfloat << v;
                // Each rounding is the double its text reads as.
                for (int p = 0; p <= 12; p += 3) {
                    const std::string mask = "FM99999999999999999990" +
                                             (p ? "." + std::string(static_cast<std::size_t>(p), '0') : "");
                    const std::string text = formatNumber(v, mask);
                    double back = 0;
                    std::from_chars(text.data(), text.data() + text.size(), back);
                    ASSERT_EQ(numberAtScale(v, p), back) << std::hexfloat << v << " at " << p << ": " << text;
                }
            }
}

struct FormatCase {
    double value;
    const char* mask;
    const char* expected;
};

TEST(Decimal, FormatNumberWithOracleModels) {
    const FormatCase cases[] = {
        // The masks of the official files.
        {1234.5, "FM9999999999999990.00", "1234.50"},
        {0, "FM9999999999999990.00", "0.00"},
        {-3.1, "FM9999999999999990.00", "-3.10"},
        {0.5, "FM9999999999999990.00", "0.50"},
        {2.675, "FM9999999999999990.00", "2.68"},
        {1.005, "FM9999999999999990.00", "1.01"},
        {0.1 + 0.2, "FM9999999999999990.00", "0.30"},
        {-0.001, "FM9999999999999990.00", "0.00"},
        {1e15, "FM9999999999999990.00", "1000000000000000.00"},
        {12.5, "fm9999999999999990.000", "12.500"},
        {0.1234, "FM9999999999999990.0000", "0.1234"},
        {1.5, "FM9999999999999990.00000", "1.50000"},
        {0.0000005, "FM9999999999999990.000000", "0.000001"},
        {3550308, "0000000", " 3550308"},
        {7, "0000000", " 0000007"},
        {1, "00", " 01"},
        {-5, "00", "-05"},
        {123, "00", "###"},
        {5, "09", " 05"},
        {15, "FM09", "15"},
        // Blank padding, sign position, zero.
        {0, "9999", "    0"},
        {12, "9999", "   12"},
        {-12, "9999", "  -12"},
        {12345, "9999", "#####"},
        {0.5, "9.99", "  .50"},
        {-0.5, "9.99", " -.50"},
        {0.5, "0.99", " 0.50"},
        {12, "0999", " 0012"},
        {999.995, "FM990.00", "#######"},
        {1, "FM9.99", "1."},
        {1.5, "FM9.99", "1.5"},
        {1.5, "9.99", " 1.50"},
        // Group separators.
        {1234.5, "9,999.99", " 1,234.50"},
        {12.3, "9,999.99", "    12.30"},
        {1234567.891, "FM9,999,999.99", "1,234,567.89"},
        {1234.5, "9G999D99", " 1.234,50"},
        {1234.5, "FM9G999D99", "1.234,5"},
        {1, "FM9G999D99", "1,"},
        {123, "FM9G999", "123"},
        // Signs.
        {12, "S9999", "  +12"},
        {-12, "S9999", "  -12"},
        {0, "FMS9", "+0"},
        {12, "9999S", "  12+"},
        {-12, "9999MI", "  12-"},
        {12, "9999MI", "  12 "},
        {-12, "FM9999MI", "12-"},
        {12, "FM9999MI", "12"},
        {NAN, "999", "####"},
        // No mask: the default text of a number, with the session's decimal character.
        {0.5, "", ",5"},
        {-0.5, "", "-,5"},
        {1234.5, "", "1234,5"},
        {100, "", "100"},
        {0.1 + 0.2, "", ",3"},
        {1e20, "", "100000000000000000000"},
        {0, "", "0"},
    };
    // Twice through the masks read once: more masks than are kept, each found again or read anew.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& c : cases) {
            EXPECT_EQ(formatNumber(c.value, c.mask), c.expected) << c.value << " '" << c.mask << "'";
            EXPECT_EQ(numberFormatOf(c.mask).format(c.value), c.expected) << c.value << " '" << c.mask << "'";
        }
}

TEST(Decimal, FormatNumberUsesTheSessionCharacters) {
    NlsSettings us;
    us.decimalSep = '.';
    us.groupSep = ',';
    EXPECT_EQ(formatNumber(1234.5, "9G999D99", us), " 1,234.50");
    EXPECT_EQ(formatNumber(0.5, "", us), ".5");
    // The mask's own "." and "," do not follow the session.
    EXPECT_EQ(formatNumber(1234.5, "FM9,999.00", us), "1,234.50");
    // A mask read once is read again for other characters.
    EXPECT_EQ(numberFormatOf("9G999D99", us).format(1234.5), " 1,234.50");
    EXPECT_EQ(numberFormatOf("9G999D99").format(1234.5), " 1.234,50");
    EXPECT_EQ(numberFormatOf("9G999D99", us).format(1234.5), " 1,234.50");
}

TEST(Decimal, FormatNumberRejectsInvalidModels) {
    for (const char* mask : {"99X", "9.9.9", "9.9,9", ",99", "FM", "99G", "S99S"}) {
        EXPECT_THROW(formatNumber(1, mask), Error) << mask;
        EXPECT_THROW(numberFormatOf(mask), Error) << mask;
    }
}

struct ParseCase {
    const char* text;
    const char* mask;
    std::optional<double> expected;
};

TEST(Decimal, ParseNumber) {
    const ParseCase cases[] = {
        {"1234,5", "", 1234.5},
        {"-1,5", "", -1.5},
        {" 12 ", "", 12},
        {"+7", "", 7},
        {",5", "", 0.5},
        {"1E3", "", 1000},
        {"1.5", "", std::nullopt},
        {"1.234,5", "", std::nullopt},
        {"abc", "", std::nullopt},
        {"", "", std::nullopt},
        {"-", "", std::nullopt},
        {"1E", "", std::nullopt},
        {"1,234.50", "9,999.99", 1234.5},
        {"1.234,50", "9G999D99", 1234.5},
        {"1234.567", "FM9990.000", 1234.567},
        {"0000007", "0000000", 7},
        {"12-", "999MI", -12},
        {"12", "999MI", 12},
        {"+12", "S99", 12},
        {"12", "S99", std::nullopt},
        {"123", "99", std::nullopt},
        {"1.2345", "9.99", std::nullopt},
        {"1,5", "9.99", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseNumber(c.text, c.mask), c.expected) << "'" << c.text << "' '" << c.mask << "'";
}

struct TextCase {
    double value;
    const char* text;
};

TEST(Decimal, FloatToTextShortestUpTo15Digits) {
    const TextCase cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {12.5, "12,5"},
        {-0.5, "-0,5"},
        {100, "100"},
        {-42, "-42"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3, "0,333333333333333"},
        {2.0 / 3, "0,666666666666667"},
        {2.675, "2,675"},
        {123456.789, "123456,789"},
        {-1234567.125, "-1234567,125"},
        {999999999999999, "999999999999999"},
        {1e15, "1E15"},
        {1.5e20, "1,5E20"},
        {0.0001, "0,0001"},
        {0.00001, "0,00001"},
        {0.000001, "1E-6"},
        {1.5e-7, "1,5E-7"},
        {123456789012.345, "123456789012,345"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(floatToText(c.value), c.text) << c.value;
        const auto back = textToFloat(c.text); // the text reads back to the same text
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(floatToText(*back), c.text);
    }
    EXPECT_EQ(floatToText(12.5, '.'), "12.5");
}

TEST(Decimal, TextToFloat) {
    const struct {
        const char* text;
        char sep;
        std::optional<double> expected;
    } cases[] = {
        {"12,5", ',', 12.5},
        {" -0,5 ", ',', -0.5},
        {",5", ',', 0.5},
        {"+3", ',', 3},
        {"1,5E-7", ',', 1.5e-7},
        {"2e3", ',', 2000},
        {"12.5", '.', 12.5},
        {"12.5", ',', std::nullopt},
        {"12,5", '.', std::nullopt},
        {"1.234,5", ',', std::nullopt},
        {"", ',', std::nullopt},
        {"  ", ',', std::nullopt},
        {"abc", ',', std::nullopt},
        {"1e999", ',', std::nullopt},
        {"1,2,3", ',', std::nullopt},
        {"5-", ',', std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textToFloat(c.text, c.sep), c.expected) << "'" << c.text << "'";
}

} // namespace
