#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/core/datetime.h"
#include "platform/core/errors.h"

using namespace platform;

namespace {

DateTime ymd(int y, int m, int d, int hh = 0, int mi = 0, int ss = 0) {
    return DateTime::fromCivil(y, m, d, hh, mi, ss);
}

std::string iso(DateTime d) {
    return formatDate(d, "YYYY-MM-DD HH24:MI:SS");
}

TEST(DateTime, JulianDayNumbersAndCalendar) {
    const struct {
        int y, m, d;
        double jd;
    } cases[] = {
        {2024, 12, 1, 2460646}, {1970, 1, 1, 2440588}, {2000, 2, 29, 2451604},  {2024, 3, 5, 2460375},
        {1900, 3, 1, 2415080},  {1, 1, 1, 1721426},    {9999, 12, 31, 5373484},
    };
    for (const auto& c : cases) {
        const DateTime d = ymd(c.y, c.m, c.d);
        EXPECT_EQ(d.julian(), c.jd) << c.y << "-" << c.m << "-" << c.d;
        const CivilDateTime back = DateTime::fromJulian(c.jd).civil();
        EXPECT_EQ(back.year, c.y);
        EXPECT_EQ(back.month, c.m);
        EXPECT_EQ(back.day, c.d);
    }
    // Time of day is the fraction, exact to the millisecond.
    const DateTime t = DateTime::fromCivil(2024, 3, 1, 12, 0, 0);
    EXPECT_EQ(t.julian(), 2460371.5);
    const CivilDateTime c = DateTime::fromCivil(2024, 3, 5, 23, 59, 59, 999).civil();
    EXPECT_EQ((std::array{c.day, c.hour, c.minute, c.second, c.millisecond}),
              (std::array{5, 23, 59, 59, 999}));
    EXPECT_EQ(DateTime::fromCivil(2024, 3, 5, 14, 7, 9).date(), ymd(2024, 3, 5));
    // Out-of-range months and days roll over.
    EXPECT_EQ(ymd(2024, 13, 1), ymd(2025, 1, 1));
    EXPECT_EQ(ymd(2024, 0, 1), ymd(2023, 12, 1));
    EXPECT_EQ(ymd(2024, 2, 30), ymd(2024, 3, 1));
    EXPECT_EQ(ymd(2024, 3, 5) + 1.0, ymd(2024, 3, 6));
    EXPECT_EQ(ymd(2024, 3, 1) - ymd(2024, 2, 1), 29.0);
}

TEST(DateTime, MonthBounds) {
    const struct {
        DateTime d;
        DateTime first, last;
    } cases[] = {
        {ymd(2024, 2, 10, 15, 30), ymd(2024, 2, 1), ymd(2024, 2, 29)},
        {ymd(2023, 2, 10), ymd(2023, 2, 1), ymd(2023, 2, 28)},
        {ymd(2100, 2, 1), ymd(2100, 2, 1), ymd(2100, 2, 28)},
        {ymd(2000, 2, 29), ymd(2000, 2, 1), ymd(2000, 2, 29)},
        {ymd(2024, 12, 31, 23, 59, 59), ymd(2024, 12, 1), ymd(2024, 12, 31)},
        {ymd(2024, 4, 1), ymd(2024, 4, 1), ymd(2024, 4, 30)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(firstDayOfMonth(c.d), c.first) << iso(c.d);
        EXPECT_EQ(lastDayOfMonth(c.d), c.last) << iso(c.d);
    }
    EXPECT_EQ(daysInMonth(2024, 2), 29);
    EXPECT_EQ(daysInMonth(2024, 13), 0);
}

TEST(DateTime, AddMonthsClampsToTheMonthLength) {
    const struct {
        DateTime d;
        int months;
        DateTime expected;
    } cases[] = {
        {ymd(2024, 1, 31), 1, ymd(2024, 2, 29)},
        {ymd(2023, 1, 31), 1, ymd(2023, 2, 28)},
        {ymd(2024, 2, 29), 1, ymd(2024, 3, 31)}, // the last day stays the last day
        {ymd(2024, 3, 31), -1, ymd(2024, 2, 29)},
        {ymd(2024, 1, 15), 1, ymd(2024, 2, 15)},
        {ymd(2024, 11, 30), 3, ymd(2025, 2, 28)},
        {ymd(2024, 5, 10), -17, ymd(2022, 12, 10)},
        {ymd(2023, 2, 28), 12, ymd(2024, 2, 29)},
        {ymd(2024, 4, 30), 1, ymd(2024, 5, 31)},
        {ymd(2024, 5, 10, 8, 30), 0, ymd(2024, 5, 10, 8, 30)},
        {ymd(2024, 1, 31, 10, 0), 1, ymd(2024, 2, 29, 10, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(iso(addMonths(c.d, c.months)), iso(c.expected)) << iso(c.d) << " " << c.months;
}

TEST(DateTime, MonthsBetween) {
    const struct {
        DateTime later, earlier;
        double expected;
    } cases[] = {
        {ymd(2024, 3, 15), ymd(2024, 2, 15), 1},
        {ymd(2024, 3, 31), ymd(2024, 2, 29), 1}, // both last days
        {ymd(2024, 1, 1), ymd(2024, 3, 1), -2},
        {ymd(2024, 2, 1), ymd(2024, 1, 15), 1 - 14.0 / 31},
        {ymd(2024, 1, 16, 12), ymd(2024, 1, 15), 1.5 / 31},
        {ymd(2025, 1, 10), ymd(2024, 1, 10), 12},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(monthsBetween(c.later, c.earlier), c.expected) << iso(c.later);
}

TEST(DateTime, TruncDate) {
    const DateTime d = ymd(2024, 8, 14, 15, 42, 31); // a Wednesday
    const struct {
        const char* unit;
        DateTime expected;
    } cases[] = {
        {"", ymd(2024, 8, 14)},   {"DD", ymd(2024, 8, 14)},       {"mm", ymd(2024, 8, 1)},
        {"MON", ymd(2024, 8, 1)}, {"YYYY", ymd(2024, 1, 1)},      {"YEAR", ymd(2024, 1, 1)},
        {"Q", ymd(2024, 7, 1)},   {"HH24", ymd(2024, 8, 14, 15)}, {"MI", ymd(2024, 8, 14, 15, 42)},
        {"D", ymd(2024, 8, 11)},  {"IW", ymd(2024, 8, 12)},       {"WW", ymd(2024, 8, 12)},
        {"W", ymd(2024, 8, 8)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(iso(truncDate(d, c.unit)), iso(c.expected)) << c.unit;
    EXPECT_THROW(truncDate(d, "XX"), Error);
}

TEST(DateTime, FormatDate) {
    const DateTime d = ymd(2024, 3, 5, 14, 7, 9); // a Tuesday
    const struct {
        const char* mask;
        const char* expected;
    } cases[] = {
        {"DD/MM/YYYY", "05/03/2024"},
        {"dd/mm/yyyy", "05/03/2024"},
        {"DDMMYYYY", "05032024"},
        {"ddmmyyyy", "05032024"},
        {"MMYYYY", "032024"},
        {"YY", "24"},
        {"HH24:MI:SS", "14:07:09"},
        {"HH:MI AM", "02:07 PM"},
        {"DD/MM/YYYY HH24:MI:SS", "05/03/2024 14:07:09"},
        {"MON", "MAR"},
        {"Mon", "Mar"},
        {"MONTH", "MARÇO    "},
        {"Month", "Março    "},
        {"month", "março    "},
        {"FMMONTH", "MARÇO"},
        {"DD \"de\" FMMonth \"de\" YYYY", "05 de Março de 2024"},
        {"DAY", "TERÇA-FEIRA  "},
        {"FMDay", "Terça-feira"},
        {"DY", "TER"},
        {"D", "3"},
        {"fmDD/MM/YYYY", "5/3/2024"},
        {"FMDD/FMMM/YYYY", "5/03/2024"},
        {"Q", "1"},
        {"J", "2460375"},
        {"DDD", "065"},
        {"SSSSS", "50829"},
        {"YYYY-MM-DD", "2024-03-05"},
        {"", "05/03/2024"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatDate(d, c.mask), c.expected) << c.mask;
        // The mask read once gives the same text, date after date.
        const DateFormat once(c.mask);
        EXPECT_EQ(once.format(d), c.expected) << c.mask;
        EXPECT_EQ(once.format(ymd(1999, 12, 31, 23, 59, 58)),
                  formatDate(ymd(1999, 12, 31, 23, 59, 58), c.mask))
            << c.mask;
        // Among the thread's last masks read (more masks than are kept, so some read anew).
        EXPECT_EQ(dateFormatOf(c.mask).format(d), c.expected) << c.mask;
        EXPECT_EQ(dateFormatOf(cases[0].mask).format(d), cases[0].expected);
    }

    EXPECT_EQ(formatDate(ymd(2024, 9, 1), "MONTH"), "SETEMBRO ");
    EXPECT_EQ(formatDate(ymd(2024, 2, 1), "MONTH"), "FEVEREIRO");
    EXPECT_EQ(formatDate(ymd(2024, 3, 9), "DY DAY"), "SÁB SÁBADO       ");
    EXPECT_EQ(formatDate(ymd(2024, 12, 1), "MON"), "DEZ");
    NlsSettings en;
    en.dateLanguage = "en";
    EXPECT_EQ(formatDate(d, "DD-MON-YYYY DAY", en), "05-MAR-2024 TUESDAY  ");
    EXPECT_EQ(DateFormat("DD-MON-YYYY DAY", en).format(d), "05-MAR-2024 TUESDAY  ");
    EXPECT_EQ(dateFormatOf("DD-MON-YYYY DAY", en).format(d), "05-MAR-2024 TUESDAY  ");
    EXPECT_EQ(dateFormatOf("DD-MON-YYYY DAY").format(d), "05-MAR-2024 TERÇA-FEIRA  ");
    EXPECT_EQ(dateFormatOf("", en).format(d), "05/03/2024");
    EXPECT_THROW(formatDate(d, "DD/XX"), Error);
    EXPECT_THROW(DateFormat("DD/XX"), Error);
    EXPECT_THROW(formatDate(d, "\"open"), Error);
}

TEST(DateTime, ParseDate) {
    const CivilDateTime today = DateTime::now().civil();
    const struct {
        const char* text;
        const char* mask;
        std::optional<DateTime> expected;
    } cases[] = {
        {"05/03/2024", "DD/MM/YYYY", ymd(2024, 3, 5)},
        {"05032024", "DDMMYYYY", ymd(2024, 3, 5)},
        {"032024", "MMYYYY", ymd(2024, 3, 1)},
        {"5/3/2024", "DD/MM/YYYY", ymd(2024, 3, 5)},
        {"05-03-2024", "DD/MM/YYYY", ymd(2024, 3, 5)},
        {" 05/03/2024 ", "DD/MM/YYYY", ymd(2024, 3, 5)},
        {"05/03/2024 14:07:09", "DD/MM/YYYY HH24:MI:SS", ymd(2024, 3, 5, 14, 7, 9)},
        {"05/03/2024", "DD/MM/YYYY HH24:MI:SS", ymd(2024, 3, 5)}, // the text may end early
        {"05/MAR/2024", "DD/MON/YYYY", ymd(2024, 3, 5)},
        {"05/março/2024", "DD/MONTH/YYYY", ymd(2024, 3, 5)},
        {"05 de Março de 2024", "DD \"de\" MONTH \"de\" YYYY", ymd(2024, 3, 5)},
        {"02:30 PM", "HH:MI AM", ymd(today.year, today.month, 1, 14, 30)},
        {"12:05 AM", "HH:MI AM", ymd(today.year, today.month, 1, 0, 5)},
        {"2460646", "J", ymd(2024, 12, 1)},
        {"2024065", "YYYYDDD", ymd(2024, 3, 5)},
        {"31/02/2024", "DD/MM/YYYY", std::nullopt},
        {"29/02/2023", "DD/MM/YYYY", std::nullopt},
        {"13/2024", "MM/YYYY", std::nullopt},
        {"25:00", "HH24:MI", std::nullopt},
        {"10:60", "HH24:MI", std::nullopt},
        {"2024-03-05 extra", "YYYY-MM-DD", std::nullopt},
        {"", "DD/MM/YYYY", std::nullopt},
        {"ab/cd/efgh", "DD/MM/YYYY", std::nullopt},
        {"05/XYZ/2024", "DD/MON/YYYY", std::nullopt},
        {"00/03/2024", "DD/MM/YYYY", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = parseDate(c.text, c.mask);
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << "'" << c.text << "' '" << c.mask << "'";
        if (got) {
            EXPECT_EQ(iso(*got), iso(*c.expected)) << c.text;
        }
    }
    // Two-digit years: YY in the current century, RR in the 50-year window.
    EXPECT_EQ(parseDate("010124", "DDMMYY")->year(), today.year / 100 * 100 + 24);
    const int rr = parseDate("01/01/99", "DD/MM/RR")->year();
    EXPECT_EQ(rr % 100, 99);
    EXPECT_LE(std::abs(rr - today.year), 50);
    // Every day of a leap year reads back from its text.
    for (DateTime d = ymd(2024, 1, 1); d < ymd(2025, 1, 1); d = d + 1.0)
        ASSERT_EQ(parseDate(formatDate(d, "DDMMYYYY"), "DDMMYYYY"), d);
    EXPECT_THROW(parseDate("1", "Q"), Error);
}

} // namespace
