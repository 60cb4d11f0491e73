// The exact decimal SUM's conversions: the fast forms give what the printed digits give, and
// sums of amounts come to the totals counted by hand.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "helpers.h"
#include "platform/core/decimal.h"
#include "platform/db/internal.h"

using namespace platform::db;
using dbtest::rows;
using detail::Int128;

namespace {

std::string textOf(Int128 m) {
    bool neg = m < 0;
    if (neg) m = -m;
    std::string s;
    do {
        s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m > 0);
    return neg ? "-" + s : s;
}

// Both conversions of d agree: the same answer, and the same mantissa and scale when there is one.
void expectSameDecimal(double d) {
    Int128 fm = 7, tm = 7;
    int fs = -1, ts = -1;
    const bool fast = detail::decimalOfDouble(d, fm, fs);
    const bool text = detail::decimalOfDoubleByText(d, tm, ts);
    SCOPED_TRACE(testing::Message() << std::hexfloat << d << std::defaultfloat << " = " << d);
    ASSERT_EQ(fast, text);
    if (!fast) return;
    EXPECT_EQ(textOf(fm), textOf(tm));
    EXPECT_EQ(fs, ts);
}

void expectSameDouble(Int128 m, int scale) {
    const double fast = detail::doubleOfDecimal(m, scale);
    const double text = detail::doubleOfDecimalByText(m, scale);
    SCOPED_TRACE(textOf(m) + "e-" + std::to_string(scale));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(text));
}

constexpr double kTwo50 = 1125899906842624.0;

TEST(DecimalSum, TheFastDecimalOfADoubleIsItsPrintedDigits) {
    const double p10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13};
    std::vector<double> hard = {0.0,
                                -0.0,
                                1,
                                -1,
                                0.1,
                                0.2,
                                0.1 + 0.2,
                                0.3,
                                1.0 / 3,
                                2.0 / 3,
                                0.5,
                                2.5,
                                -2.5,
                                1.005,
                                1.015,
                                -1.015,
                                2.675,
                                0.125,
                                1e-7,
                                -1e-7,
                                1e-12,
                                1.5e-12,
                                1e-13,
                                4e-13,
                                5e-13,
                                6e-13,
                                9.99e-12,
                                0.001,
                                1234.5,
                                9999999999999.99,
                                9999999999999.994,
                                -999999.9994,
                                1234567890123.4567,
                                99999999999.999,
                                1e15,
                                1e16,
                                1e20,
                                1e21,
                                1e22,
                                1e23,
                                1e36,
                                1e37,
                                1.7976931348623157e308,
                                -1e300,
                                std::numeric_limits<double>::denorm_min(),
                                -std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::min(),
                                2.2250738585072009e-308,
                                0.1 * 3,
                                100 * 1.1,
                                0.07 * 100,
                                4.35 * 100,
                                1.1 + 2.2,
                                1e-5 + 1e-6,
                                33.33 * 3,
                                9007199254740991.0,
                                9007199254740992.0,
                                9007199254740993.0,
                                kTwo50 - 1,
                                kTwo50,
                                kTwo50 + 1,
                                562949953421311.5,
                                562949953421312.5};
    // Around 2^50 / 10^s for every scale: the last values the fast form takes and the first it
    // leaves to the digits, and their neighbours one step of the decimal and one ulp away.
    for (int s = 0; s <= 13; ++s) {
        const double edge = kTwo50 / p10[s];
        for (double x : {edge, std::floor(edge), std::floor(edge) / 1, (std::floor(kTwo50) - 1) / p10[s],
                         (std::floor(kTwo50) + 1) / p10[s], std::floor(edge) - 1 / p10[s]}) {
            for (double y : {x, std::nextafter(x, 0.0), std::nextafter(x, 1e308), -x}) {
                hard.push_back(y);
                hard.push_back(y / 3);
            }
        }
    }
    // Halfway decimals, whose nearest integer after the product could go either way.
    for (int s = 1; s <= 12; ++s)
        for (double m : {0.5, 1.5, 2.5, 12345.5, 999999.5})
            hard.push_back(m / p10[s]);
    for (double d : hard)
        expectSameDecimal(d);

    std::mt19937_64 gen(20261218);
    // Amounts, quantities and rates as the columns hold them: up to 15 digits at 0 to 13 decimals.
    std::uniform_int_distribution<int> scaleOf(0, 13), digitsOf(1, 15);
    for (int i = 0; i < 300000; ++i) {
        const int s = scaleOf(gen), n = digitsOf(gen);
        std::uniform_int_distribution<std::int64_t> mantissa(-static_cast<std::int64_t>(p10[n > 13 ? 13 : n]),
                                                             static_cast<std::int64_t>(p10[n > 13 ? 13 : n]));
        const std::int64_t m = mantissa(gen) * (n > 13 ? (n == 14 ? 10 : 100) : 1);
        expectSameDecimal(static_cast<double>(m) / p10[s]);
    }
    // Products and quotients as a statement computes them (base x rate / 100), and any bits at all.
    std::uniform_real_distribution<double> base(-1e7, 1e7), rate(0, 40);
    for (int i = 0; i < 100000; ++i) {
        const double b = std::round(base(gen) * 100) / 100, r = std::round(rate(gen) * 100) / 100;
        expectSameDecimal(b * r / 100);
        expectSameDecimal(b * r);
        expectSameDecimal(b / 3);
    }
    std::uniform_int_distribution<std::uint64_t> bits;
    for (int i = 0; i < 100000; ++i) {
        const double d = std::bit_cast<double>(bits(gen));
        if (std::isfinite(d)) expectSameDecimal(d);
    }
}

TEST(DecimalSum, TheFastDoubleOfATotalIsTheOneItsDigitsRead) {
    const Int128 two53 = static_cast<Int128>(1) << 53;
    const Int128 hard[] = {0,
                           1,
                           -1,
                           5,
                           15,
                           115,
                           -115,
                           3,
                           30000000000000004,
                           two53 - 1,
                           -(two53 - 1),
                           two53,
                           two53 + 1,
                           -two53 - 1,
                           static_cast<Int128>(999999999999999999LL) * 1000000000};
    for (Int128 m : hard)
        for (int s = 0; s <= 12; ++s)
            expectSameDouble(m, s);
    std::mt19937_64 gen(1812);
    std::uniform_int_distribution<std::int64_t> mantissa(-(std::int64_t{1} << 54), std::int64_t{1} << 54);
    std::uniform_int_distribution<int> scaleOf(0, 12);
    for (int i = 0; i < 300000; ++i)
        expectSameDouble(mantissa(gen), scaleOf(gen));
}

TEST(DecimalSum, SumsOfAmountsComeToTheirTotalsByHand) {
    auto c = dbtest::memory();
    c->execute(
        "CREATE TABLE OBRIX_FIS.LANCAMENTO (ID NUMBER(10) PRIMARY KEY, GRUPO NUMBER(2), V NUMBER(15,2), "
        "Q NUMBER(15,6))");
    // Group 1: 0.01 and 0.02 alternately, 2,000 rows: 1,000 x 0.03 = 30.00, on average 0.015.
    // Group 2: 1,000 rows of 1234567890.12 and of -1234567890.11: 1,000 x 0.01 = 10.00.
    // Group 3: quantities 0.000001 and 0.1 alternately, 1,000 rows: 500 x 0.100001 = 50.0005.
    // Group 4: the largest amount a NUMBER(15,2) holds, 10 rows: 99,999,999,999,999.90 (a total
    // beyond 2^53 hundredths, read from its digits).
    c->execute(
        "INSERT INTO OBRIX_FIS.LANCAMENTO (ID, GRUPO, V, Q) WITH S (X) AS (SELECT 1 FROM DUAL UNION ALL "
        "SELECT X + 1 FROM S WHERE X < 3000) SELECT X, 1, DECODE(MOD(X, 2), 0, 0.01, 0.02), "
        "DECODE(MOD(X, 2), 0, 0.000001, 0.1) FROM S");
    c->execute("UPDATE OBRIX_FIS.LANCAMENTO SET GRUPO = 3, V = NULL WHERE ID > 2000");
    c->execute("UPDATE OBRIX_FIS.LANCAMENTO SET Q = NULL WHERE GRUPO = 1");
    c->execute("INSERT INTO OBRIX_FIS.LANCAMENTO (ID, GRUPO, V) WITH S (X) AS (SELECT 1 FROM DUAL UNION ALL "
               "SELECT X + 1 FROM S WHERE X < 2000) SELECT 10000 + X, 2, DECODE(MOD(X, 2), 0, 1234567890.12, "
               "-1234567890.11) FROM S");
    c->execute("INSERT INTO OBRIX_FIS.LANCAMENTO (ID, GRUPO, V) WITH S (X) AS (SELECT 1 FROM DUAL UNION ALL "
               "SELECT X + 1 FROM S WHERE X < 10) SELECT 20000 + X, 4, 9999999999999.99 FROM S");
    EXPECT_EQ(rows(*c, "SELECT GRUPO, COUNT(*), SUM(V), SUM(Q), AVG(V) FROM OBRIX_FIS.LANCAMENTO "
                       "GROUP BY GRUPO ORDER BY GRUPO"),
              "1|2000|30||0,015\n"
              "2|2000|10||0,005\n"
              "3|1000||50,0005|\n"
              "4|10|99999999999999,9||9999999999999,99");
    // Rows taken away again, as a sliding window does, leave exactly what is left.
    EXPECT_EQ(rows(*c, "SELECT MIN(T), MAX(T) FROM (SELECT SUM(V) OVER (ORDER BY ID ROWS BETWEEN 1 PRECEDING "
                       "AND CURRENT ROW) T FROM OBRIX_FIS.LANCAMENTO WHERE GRUPO = 2)"),
              "-1234567890,11|0,01");
}

// What a NUMBER column of a scale stores (its check and rounding trigger), ROUND and TRUNC: the
// value rounded or cut at the scale as the decimal rounding gives it, for values kept as they are
// and values rounded alike.
TEST(DecimalSum, ANumberColumnRoundAndTruncGiveTheDecimalRoundingAtTheirScale) {
    auto c = dbtest::memory();
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(c->sqliteHandle(), "SELECT obx_number(?1, ?2), ROUND(?1, ?2), TRUNC(?1, ?2)",
                                 -1, &st, nullptr),
              SQLITE_OK);
    auto check = [&](double d, int scale) {
        sqlite3_reset(st);
        sqlite3_bind_double(st, 1, d);
        sqlite3_bind_int(st, 2, scale);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_double(st, 0), platform::numberAtScale(d, scale));
        EXPECT_EQ(sqlite3_column_double(st, 1), platform::roundHalfAway(d, scale));
        EXPECT_EQ(sqlite3_column_double(st, 2), platform::truncDecimal(d, scale));
    };
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.005,
                                  -1.005,
                                  2.675,
                                  1.0 / 3,
                                  0.1 + 0.2,
                                  999999.9994,
                                  1e15,
                                  1e15 - 1,
                                  999999999999999.5,
                                  123456789012345.6,
                                  9999999999999.994,
                                  1e-7,
                                  5e-13,
                                  kTwo50 / 100,
                                  1e300,
                                  0.125,
                                  12.5,
                                  -12.5};
    std::mt19937_64 gen(661);
    std::uniform_int_distribution<std::int64_t> mantissa(-999999999999999LL, 999999999999999LL);
    std::uniform_int_distribution<int> places(0, 8);
    const double p10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    for (int i = 0; i < 200000; ++i)
        values.push_back(static_cast<double>(mantissa(gen)) / p10[places(gen)]);
    // Sixteen digits, beyond what the decimal rounding keeps: rounded at 15 significant digits.
    std::uniform_int_distribution<std::int64_t> sixteen(1000000000000000LL, 1125899906842623LL);
    for (int i = 0; i < 20000; ++i)
        values.push_back(static_cast<double>(sixteen(gen)) / p10[places(gen)]);
    std::uniform_real_distribution<double> any(-1e6, 1e6);
    for (int i = 0; i < 50000; ++i)
        values.push_back(any(gen));
    for (double d : values)
        for (int scale : {0, 2, 3, 6}) {
            SCOPED_TRACE(testing::Message() << std::hexfloat << d << " at " << scale);
            check(d, scale);
        }
    for (double d : {0.125, 2.675, -1.005, 1234.5678})
        for (int scale : {-1, -2})
            check(d, scale);
    // A whole number keeps its type.
    sqlite3_reset(st);
    sqlite3_bind_int64(st, 1, 123456789012345LL);
    sqlite3_bind_int(st, 2, 2);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_type(st, 0), SQLITE_INTEGER);
    EXPECT_EQ(sqlite3_column_int64(st, 0), 123456789012345LL);
    sqlite3_finalize(st);
}

} // namespace
