#pragma once
// Dates and times as Julian day numbers (the form dates take in the database),
// calendar conversion, month arithmetic and the Oracle date format models.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/nls.h"

namespace platform {

struct CivilDateTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// A point in time: a Julian day number whose fraction is the time of day
// (day 2460646.0 is 2024-12-01 00:00). Arithmetic in days, as in the database.
class DateTime {
public:
    DateTime() = default;
    static DateTime fromJulian(double jd) {
        DateTime d;
        d.jd_ = jd;
        return d;
    }
    static DateTime fromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0);
    static DateTime fromCivil(const CivilDateTime& c);
    static DateTime now(); // local clock

    double julian() const { return jd_; }
    CivilDateTime civil() const;
    int year() const { return civil().year; }
    int month() const { return civil().month; }
    int day() const { return civil().day; }

    DateTime date() const; // the same day at 00:00
    DateTime operator+(double days) const { return fromJulian(jd_ + days); }
    DateTime operator-(double days) const { return fromJulian(jd_ - days); }
    double operator-(const DateTime& o) const { return jd_ - o.jd_; }
    auto operator<=>(const DateTime& o) const = default;

private:
    double jd_ = 0;
};

bool isLeapYear(int year);
int daysInMonth(int year, int month);

DateTime firstDayOfMonth(DateTime d);                   // 00:00 of day 1
DateTime lastDayOfMonth(DateTime d);                    // 00:00 of the last day
DateTime addMonths(DateTime d, int months);             // ADD_MONTHS: day clamped; last day stays last day
double monthsBetween(DateTime later, DateTime earlier); // MONTHS_BETWEEN
DateTime truncDate(DateTime d, std::string_view unit = {}); // TRUNC(d[, 'MM'|'YYYY'|'DD'...])

// TO_CHAR(date, mask): DD MM YYYY YY HH24 HH MI SS MON MONTH D DAY DY Q and literals
// (quoted text, / - : . , blanks); FM suppresses padding. An empty mask uses nls.dateFormat.
std::string formatDate(DateTime d, std::string_view mask, const NlsSettings& nls = defaultNls());

// A TO_CHAR date mask read once, for the many dates written in one form: format(d) is
// formatDate(d, mask, nls) with the settings given at construction. Raises platform::Error for
// an invalid mask.
class DateFormat {
public:
    explicit DateFormat(std::string_view mask, const NlsSettings& nls = defaultNls());
    std::string format(DateTime d) const;

private:
    struct Model;
    std::shared_ptr<const Model> model_;
};

// The date format of a mask read once for the thread's last masks (kDateFormatsKept of them) and
// the settings' date format and language: a statement's TO_CHAR of every row, a file's date
// fields. The reference holds until the thread asks for that many other masks.
constexpr std::size_t kDateFormatsKept = 8;
const DateFormat& dateFormatOf(std::string_view mask, const NlsSettings& nls = defaultNls());

// TO_DATE(text, mask): nullopt when the text does not fit the mask or is no valid date.
std::optional<DateTime> parseDate(std::string_view text, std::string_view mask,
                                  const NlsSettings& nls = defaultNls());

} // namespace platform
