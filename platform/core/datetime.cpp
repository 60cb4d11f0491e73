#include "platform/core/datetime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/recent.h"
#include "platform/core/text.h"

namespace platform {

namespace {

constexpr std::int64_t kUnixEpochJulian = 2440588; // 1970-01-01
constexpr std::int64_t kMsPerDay = 86400000;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
std::int64_t floorMod(std::int64_t a, std::int64_t b) {
    return a - floorDiv(a, b) * b;
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

// The day number and the milliseconds into that day, rounded to the millisecond.
void splitJulian(double jd, std::int64_t& dayNumber, std::int64_t& ms) {
    const double fl = std::floor(jd);
    dayNumber = static_cast<std::int64_t>(fl);
    ms = std::llround((jd - fl) * static_cast<double>(kMsPerDay));
    if (ms >= kMsPerDay) {
        ++dayNumber;
        ms -= kMsPerDay;
    }
}

int dayOfYear(const CivilDateTime& c) {
    return static_cast<int>(daysFromCivil(c.year, c.month, c.day) - daysFromCivil(c.year, 1, 1)) + 1;
}

// 1 = Sunday .. 7 = Saturday.
int weekday(std::int64_t dayNumber) {
    return static_cast<int>(floorMod(dayNumber + 1, 7)) + 1;
}

// ISO week number (weeks start on Monday; week 1 holds the year's first Thursday).
int isoWeek(std::int64_t dayNumber) {
    const int isoDow = static_cast<int>(floorMod(dayNumber, 7)) + 1; // 1 = Monday
    const std::int64_t thursday = dayNumber - isoDow + 4;
    int y, m, d;
    civilFromDays(thursday - kUnixEpochJulian, y, m, d);
    const std::int64_t jan1 = daysFromCivil(y, 1, 1) + kUnixEpochJulian;
    return static_cast<int>((thursday - jan1) / 7) + 1;
}

char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}
bool isLowerAscii(char c) {
    return c >= 'a' && c <= 'z';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isAlnum(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           static_cast<unsigned char>(c) >= 0x80;
}

// A name as the mask's letters ask: "MONTH" capitals, "Month" capitalised, "month" small.
std::string nameInCase(std::string_view name, std::string_view maskToken) {
    const bool firstLower = isLowerAscii(maskToken[0]);
    const bool secondLower = maskToken.size() > 1 && isLowerAscii(maskToken[1]);
    if (firstLower) return text::lower(name);
    if (secondLower) {
        const std::size_t first = (static_cast<unsigned char>(name[0]) >= 0x80) ? 2 : 1;
        return std::string(name.substr(0, first)) + text::lower(name.substr(first));
    }
    return std::string(name);
}

// Appends a month or day name in the case the mask's letters ask; `padWidth` > 0 pads it
// with blanks to that many characters (the full names outside FM mode).
void appendName(std::string& out, std::string_view name, std::string_view maskToken, int padWidth) {
    const std::string cased = nameInCase(name, maskToken);
    out += cased;
    const std::size_t len = text::length(cased);
    if (len < static_cast<std::size_t>(padWidth)) out.append(static_cast<std::size_t>(padWidth) - len, ' ');
}

// ---- date format models ---------------------------------------------------------------

enum class Tok {
    Literal,
    FM,
    FX,
    SYYYY,
    YYYY,
    YYY,
    YY,
    Y,
    RRRR,
    RR,
    MONTH,
    MON,
    MM,
    DDD,
    DD,
    DAY,
    DY,
    D,
    HH24,
    HH12,
    HH,
    MI,
    SSSSS,
    SS,
    Q,
    J,
    WW,
    IW,
    W,
    AM,
    PM,
    AMDOT,
    PMDOT,
};

struct Token {
    Tok kind;
    std::string text; // literal text, or the token as written in the mask (for its case)
};

struct Keyword {
    std::string_view name;
    Tok kind;
};

// Longest first where one name begins another.
constexpr Keyword kKeywords[] = {
    {"SYYYY", Tok::SYYYY}, {"YYYY", Tok::YYYY}, {"YYY", Tok::YYY},    {"YY", Tok::YY},
    {"Y", Tok::Y},         {"RRRR", Tok::RRRR}, {"RR", Tok::RR},      {"MONTH", Tok::MONTH},
    {"MON", Tok::MON},     {"MM", Tok::MM},     {"MI", Tok::MI},      {"DDD", Tok::DDD},
    {"DD", Tok::DD},       {"DAY", Tok::DAY},   {"DY", Tok::DY},      {"D", Tok::D},
    {"HH24", Tok::HH24},   {"HH12", Tok::HH12}, {"HH", Tok::HH},      {"SSSSS", Tok::SSSSS},
    {"SS", Tok::SS},       {"Q", Tok::Q},       {"J", Tok::J},        {"WW", Tok::WW},
    {"IW", Tok::IW},       {"W", Tok::W},       {"A.M.", Tok::AMDOT}, {"P.M.", Tok::PMDOT},
    {"AM", Tok::AM},       {"PM", Tok::PM},     {"FM", Tok::FM},      {"FX", Tok::FX},
};

bool isPunct(char c) {
    return c == '/' || c == '-' || c == ',' || c == '.' || c == ';' || c == ':' || c == ' ';
}

std::vector<Token> tokenize(std::string_view mask) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < mask.size()) {
        const char c = mask[i];
        if (c == '"') {
            const std::size_t end = mask.find('"', i + 1);
            if (end == std::string_view::npos)
                throw Error("Invalid date format model \"" + std::string(mask) +
                            "\": unterminated quoted text");
            out.push_back({Tok::Literal, std::string(mask.substr(i + 1, end - i - 1))});
            i = end + 1;
            continue;
        }
        bool matched = false;
        for (const Keyword& k : kKeywords) {
            if (mask.size() - i < k.name.size()) continue;
            bool eq = true;
            for (std::size_t j = 0; j < k.name.size() && eq; ++j)
                eq = upperAscii(mask[i + j]) == k.name[j];
            if (!eq) continue;
            out.push_back({k.kind, std::string(mask.substr(i, k.name.size()))});
            i += k.name.size();
            matched = true;
            break;
        }
        if (matched) continue;
        if (isPunct(c)) {
            if (!out.empty() && out.back().kind == Tok::Literal && !out.back().text.empty() &&
                isPunct(out.back().text.back()))
                out.back().text.push_back(c);
            else
                out.push_back({Tok::Literal, std::string(1, c)});
            ++i;
            continue;
        }
        throw Error("Invalid date format model \"" + std::string(mask) + "\"");
    }
    return out;
}

void appendNumber(std::string& out, std::int64_t v, int width, bool fm) {
    std::string s = std::to_string(v < 0 ? -v : v);
    if (v < 0) out.push_back('-');
    if (!fm && static_cast<int>(s.size()) < width)
        out.append(static_cast<std::size_t>(width) - s.size(), '0');
    out += s;
}

int hour12(int h) {
    return h % 12 == 0 ? 12 : h % 12;
}

} // namespace

DateTime DateTime::fromCivil(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
    std::int64_t y = year;
    const std::int64_t m0 = static_cast<std::int64_t>(month) - 1;
    y += floorDiv(m0, 12);
    const int m = static_cast<int>(floorMod(m0, 12)) + 1;
    const std::int64_t dayNumber = daysFromCivil(y, m, 1) + (day - 1) + kUnixEpochJulian;
    const std::int64_t ms = static_cast<std::int64_t>(hour) * 3600000 +
                            static_cast<std::int64_t>(minute) * 60000 +
                            static_cast<std::int64_t>(second) * 1000 + millisecond;
    const std::int64_t extraDays = floorDiv(ms, kMsPerDay);
    const std::int64_t rest = floorMod(ms, kMsPerDay);
    return fromJulian(static_cast<double>(dayNumber + extraDays) + static_cast<double>(rest) / kMsPerDay);
}

DateTime DateTime::fromCivil(const CivilDateTime& c) {
    return fromCivil(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond);
}

DateTime DateTime::now() {
    const auto tp = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(tp.time_since_epoch()).count();
    const std::time_t t = static_cast<std::time_t>(floorDiv(ms, 1000));
    std::tm tm{};
    localtime_r(&t, &tm);
    return fromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                     static_cast<int>(floorMod(ms, 1000)));
}

CivilDateTime DateTime::civil() const {
    CivilDateTime c;
    std::int64_t dayNumber, ms;
    splitJulian(jd_, dayNumber, ms);
    civilFromDays(dayNumber - kUnixEpochJulian, c.year, c.month, c.day);
    c.hour = static_cast<int>(ms / 3600000);
    c.minute = static_cast<int>(ms / 60000 % 60);
    c.second = static_cast<int>(ms / 1000 % 60);
    c.millisecond = static_cast<int>(ms % 1000);
    return c;
}

DateTime DateTime::date() const {
    std::int64_t dayNumber, ms;
    splitJulian(jd_, dayNumber, ms);
    return fromJulian(static_cast<double>(dayNumber));
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime firstDayOfMonth(DateTime d) {
    const CivilDateTime c = d.civil();
    return DateTime::fromCivil(c.year, c.month, 1);
}

DateTime lastDayOfMonth(DateTime d) {
    const CivilDateTime c = d.civil();
    return DateTime::fromCivil(c.year, c.month, daysInMonth(c.year, c.month));
}

DateTime addMonths(DateTime d, int months) {
    const CivilDateTime c = d.civil();
    const std::int64_t total = static_cast<std::int64_t>(c.year) * 12 + (c.month - 1) + months;
    const int year = static_cast<int>(floorDiv(total, 12));
    const int month = static_cast<int>(floorMod(total, 12)) + 1;
    const int last = daysInMonth(year, month);
    const int day = c.day == daysInMonth(c.year, c.month) ? last : std::min(c.day, last);
    return DateTime::fromCivil(year, month, day, c.hour, c.minute, c.second, c.millisecond);
}

double monthsBetween(DateTime later, DateTime earlier) {
    const CivilDateTime a = later.civil(), b = earlier.civil();
    const double whole = static_cast<double>((a.year - b.year) * 12 + (a.month - b.month));
    const bool aLast = a.day == daysInMonth(a.year, a.month);
    const bool bLast = b.day == daysInMonth(b.year, b.month);
    if (a.day == b.day || (aLast && bLast)) return whole;
    const double fa = later.julian() - later.date().julian();
    const double fb = earlier.julian() - earlier.date().julian();
    return whole + ((a.day + fa) - (b.day + fb)) / 31.0;
}

DateTime truncDate(DateTime d, std::string_view unit) {
    std::string u;
    for (char c : unit)
        if (c != ' ') u.push_back(upperAscii(c));
    const CivilDateTime c = d.civil();
    if (u.empty() || u == "DD" || u == "DDD" || u == "J") return d.date();
    if (u == "MM" || u == "MON" || u == "MONTH" || u == "RM") return DateTime::fromCivil(c.year, c.month, 1);
    if (u == "YYYY" || u == "SYYYY" || u == "YYY" || u == "YY" || u == "Y" || u == "YEAR" || u == "SYEAR" ||
        u == "RRRR" || u == "RR")
        return DateTime::fromCivil(c.year, 1, 1);
    if (u == "Q") return DateTime::fromCivil(c.year, (c.month - 1) / 3 * 3 + 1, 1);
    if (u == "HH" || u == "HH12" || u == "HH24") return DateTime::fromCivil(c.year, c.month, c.day, c.hour);
    if (u == "MI") return DateTime::fromCivil(c.year, c.month, c.day, c.hour, c.minute);
    const DateTime day = d.date();
    const auto dayNumber = static_cast<std::int64_t>(day.julian());
    if (u == "D" || u == "DY" || u == "DAY") return day - (weekday(dayNumber) - 1); // back to Sunday
    if (u == "IW") return day - static_cast<double>(floorMod(dayNumber, 7));        // back to Monday
    if (u == "WW") return DateTime::fromCivil(c.year, 1, 1) + ((dayOfYear(c) - 1) / 7 * 7);
    if (u == "W") return DateTime::fromCivil(c.year, c.month, 1) + ((c.day - 1) / 7 * 7);
    throw Error("Invalid date unit \"" + std::string(unit) + "\"");
}

namespace {

std::string formatTokens(const std::vector<Token>& tokens, std::size_t maskSize, DateTime d,
                         const NlsSettings& nls) {
    const CivilDateTime c = d.civil();
    std::int64_t dayNumber, ms;
    splitJulian(d.julian(), dayNumber, ms);
    std::string out;
    out.reserve(maskSize + 8);
    bool fm = false;
    for (const Token& t : tokens) {
        switch (t.kind) {
        case Tok::Literal:
            out += t.text;
            break;
        case Tok::FM:
            fm = !fm;
            break;
        case Tok::FX:
            break;
        case Tok::SYYYY:
        case Tok::YYYY:
        case Tok::RRRR:
            appendNumber(out, c.year, 4, fm);
            break;
        case Tok::YYY:
            appendNumber(out, std::abs(c.year) % 1000, 3, fm);
            break;
        case Tok::YY:
        case Tok::RR:
            appendNumber(out, std::abs(c.year) % 100, 2, fm);
            break;
        case Tok::Y:
            appendNumber(out, std::abs(c.year) % 10, 1, fm);
            break;
        case Tok::MM:
            appendNumber(out, c.month, 2, fm);
            break;
        case Tok::MONTH:
        case Tok::MON: {
            const bool abbreviated = t.kind == Tok::MON;
            appendName(out, monthName(c.month, abbreviated, nls.dateLanguage), t.text,
                       abbreviated || fm ? 0 : monthNameWidth(nls.dateLanguage));
            break;
        }
        case Tok::DDD:
            appendNumber(out, dayOfYear(c), 3, fm);
            break;
        case Tok::DD:
            appendNumber(out, c.day, 2, fm);
            break;
        case Tok::DAY:
        case Tok::DY: {
            const bool abbreviated = t.kind == Tok::DY;
            appendName(out, dayName(weekday(dayNumber), abbreviated, nls.dateLanguage), t.text,
                       abbreviated || fm ? 0 : dayNameWidth(nls.dateLanguage));
            break;
        }
        case Tok::D:
            appendNumber(out, weekday(dayNumber), 1, fm);
            break;
        case Tok::HH24:
            appendNumber(out, c.hour, 2, fm);
            break;
        case Tok::HH12:
        case Tok::HH:
            appendNumber(out, hour12(c.hour), 2, fm);
            break;
        case Tok::MI:
            appendNumber(out, c.minute, 2, fm);
            break;
        case Tok::SS:
            appendNumber(out, c.second, 2, fm);
            break;
        case Tok::SSSSS:
            appendNumber(out, ms / 1000, 5, fm);
            break;
        case Tok::Q:
            appendNumber(out, (c.month - 1) / 3 + 1, 1, fm);
            break;
        case Tok::J:
            appendNumber(out, dayNumber, 7, fm);
            break;
        case Tok::WW:
            appendNumber(out, (dayOfYear(c) - 1) / 7 + 1, 2, fm);
            break;
        case Tok::IW:
            appendNumber(out, isoWeek(dayNumber), 2, fm);
            break;
        case Tok::W:
            appendNumber(out, (c.day - 1) / 7 + 1, 1, fm);
            break;
        case Tok::AM:
        case Tok::PM:
        case Tok::AMDOT:
        case Tok::PMDOT: {
            const bool dots = t.kind == Tok::AMDOT || t.kind == Tok::PMDOT;
            std::string s = c.hour < 12 ? (dots ? "A.M." : "AM") : (dots ? "P.M." : "PM");
            if (isLowerAscii(t.text[0])) s = text::lower(s);
            out += s;
            break;
        }
        }
    }
    return out;
}

} // namespace

std::string formatDate(DateTime d, std::string_view mask, const NlsSettings& nls) {
    return formatTokens(tokenize(mask.empty() ? std::string_view(nls.dateFormat) : mask), mask.size(), d,
                        nls);
}

struct DateFormat::Model {
    std::vector<Token> tokens;
    std::size_t maskSize;
    NlsSettings nls;
};

DateFormat::DateFormat(std::string_view mask, const NlsSettings& nls)
    : model_(std::make_shared<const Model>(
          Model{tokenize(mask.empty() ? std::string_view(nls.dateFormat) : mask), mask.size(), nls})) {}

std::string DateFormat::format(DateTime d) const {
    return formatTokens(model_->tokens, model_->maskSize, d, model_->nls);
}

const DateFormat& dateFormatOf(std::string_view mask, const NlsSettings& nls) {
    using Key = std::tuple<std::string, std::string, std::string>; // the mask, date format and language
    thread_local detail::Recent<Key, DateFormat, kDateFormatsKept> read;
    return read.get(Key{std::string(mask), nls.dateFormat, nls.dateLanguage},
                    [&] { return DateFormat(mask, nls); });
}

namespace {

// Reads up to `maxDigits` digits; false when there is none.
bool readDigits(std::string_view s, std::size_t& i, int maxDigits, std::int64_t& v, int* count = nullptr) {
    int n = 0;
    v = 0;
    while (i < s.size() && n < maxDigits && isDigit(s[i])) {
        v = v * 10 + (s[i] - '0');
        ++i;
        ++n;
    }
    if (count) *count = n;
    return n > 0;
}

bool startsWithName(std::string_view s, std::size_t i, std::string_view upperName) {
    if (s.size() - i < upperName.size()) return false;
    return text::upper(s.substr(i, upperName.size())) == upperName;
}

} // namespace

std::optional<DateTime> parseDate(std::string_view text, std::string_view mask, const NlsSettings& nls) {
    const std::vector<Token> tokens = tokenize(mask.empty() ? std::string_view(nls.dateFormat) : mask);
    std::string_view s = text;
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    if (i == s.size()) return std::nullopt;

    // The current date fills what the text leaves out (the year, the month, a century).
    std::optional<CivilDateTime> todayCache;
    auto today = [&]() -> const CivilDateTime& {
        if (!todayCache) todayCache = DateTime::now().civil();
        return *todayCache;
    };
    std::int64_t year = -1, month = -1, day = -1, hour = 0, minute = 0, second = 0;
    std::int64_t dayOfYearValue = -1, julianDay = -1, secondsOfDay = -1;
    int twoDigitYear = -1; // YY
    int rrYear = -1;       // RR
    bool hour12Seen = false, pm = false, amPmSeen = false;

    for (const Token& t : tokens) {
        if (i >= s.size()) break; // the text may end before its mask does
        std::int64_t v = 0;
        int n = 0;
        switch (t.kind) {
        case Tok::FM:
        case Tok::FX:
            break;
        case Tok::Literal: {
            if (t.text.find_first_not_of("/-,.;: ") == std::string::npos) {
                while (i < s.size() && !isAlnum(s[i]))
                    ++i; // any punctuation stands for any other
            } else {
                if (!startsWithName(s, i, text::upper(t.text))) return std::nullopt;
                i += t.text.size();
            }
            break;
        }
        case Tok::SYYYY:
        case Tok::YYYY:
            if (!readDigits(s, i, 4, year)) return std::nullopt;
            break;
        case Tok::RRRR:
            if (!readDigits(s, i, 4, v, &n)) return std::nullopt;
            if (n <= 2)
                rrYear = static_cast<int>(v);
            else
                year = v;
            break;
        case Tok::YYY:
            if (!readDigits(s, i, 3, v)) return std::nullopt;
            year = today().year / 1000 * 1000 + v;
            break;
        case Tok::YY:
            if (!readDigits(s, i, 2, v)) return std::nullopt;
            twoDigitYear = static_cast<int>(v);
            break;
        case Tok::RR:
            if (!readDigits(s, i, 2, v)) return std::nullopt;
            rrYear = static_cast<int>(v);
            break;
        case Tok::Y:
            if (!readDigits(s, i, 1, v)) return std::nullopt;
            year = today().year / 10 * 10 + v;
            break;
        case Tok::MM:
            if (!readDigits(s, i, 2, month)) return std::nullopt;
            break;
        case Tok::MONTH:
        case Tok::MON: {
            int found = 0;
            std::size_t len = 0;
            for (int m = 1; m <= 12 && !found; ++m) {
                for (bool abbreviated : {false, true}) {
                    const std::string_view name = monthName(m, abbreviated, nls.dateLanguage);
                    if (startsWithName(s, i, name)) {
                        found = m;
                        len = name.size();
                        break;
                    }
                }
            }
            if (!found) return std::nullopt;
            month = found;
            i += len;
            break;
        }
        case Tok::DDD:
            if (!readDigits(s, i, 3, dayOfYearValue)) return std::nullopt;
            break;
        case Tok::DD:
            if (!readDigits(s, i, 2, day)) return std::nullopt;
            break;
        case Tok::DAY:
        case Tok::DY: {
            std::size_t len = 0;
            for (int wd = 1; wd <= 7 && !len; ++wd) {
                for (bool abbreviated : {false, true}) {
                    const std::string_view name = dayName(wd, abbreviated, nls.dateLanguage);
                    if (startsWithName(s, i, name)) {
                        len = name.size();
                        break;
                    }
                }
            }
            if (!len) return std::nullopt;
            i += len;
            break;
        }
        case Tok::D:
            if (!readDigits(s, i, 1, v) || v < 1 || v > 7) return std::nullopt;
            break;
        case Tok::HH24:
            if (!readDigits(s, i, 2, hour)) return std::nullopt;
            break;
        case Tok::HH12:
        case Tok::HH:
            if (!readDigits(s, i, 2, hour)) return std::nullopt;
            hour12Seen = true;
            break;
        case Tok::MI:
            if (!readDigits(s, i, 2, minute)) return std::nullopt;
            break;
        case Tok::SS:
            if (!readDigits(s, i, 2, second)) return std::nullopt;
            break;
        case Tok::SSSSS:
            if (!readDigits(s, i, 5, secondsOfDay)) return std::nullopt;
            break;
        case Tok::J:
            if (!readDigits(s, i, 7, julianDay)) return std::nullopt;
            break;
        case Tok::AM:
        case Tok::PM:
        case Tok::AMDOT:
        case Tok::PMDOT: {
            const bool dots = t.kind == Tok::AMDOT || t.kind == Tok::PMDOT;
            if (startsWithName(s, i, dots ? "A.M." : "AM"))
                pm = false;
            else if (startsWithName(s, i, dots ? "P.M." : "PM"))
                pm = true;
            else
                return std::nullopt;
            i += dots ? 4 : 2;
            amPmSeen = true;
            break;
        }
        case Tok::Q:
        case Tok::WW:
        case Tok::IW:
        case Tok::W:
            throw Error("Date format element \"" + t.text + "\" cannot be read from a text");
        }
    }
    while (i < s.size() && s[i] == ' ')
        ++i;
    if (i != s.size()) return std::nullopt; // text left over after the mask

    if (twoDigitYear >= 0) year = today().year / 100 * 100 + twoDigitYear;
    if (rrYear >= 0) {
        const int century = today().year / 100 * 100, yy = today().year % 100;
        year = century + rrYear;
        if (rrYear < 50 && yy >= 50) year += 100;
        if (rrYear >= 50 && yy < 50) year -= 100;
    }
    if (amPmSeen || hour12Seen) {
        if (hour < 1 || hour > 12) return std::nullopt;
        if (amPmSeen) hour = (hour % 12) + (pm ? 12 : 0);
    }
    if (secondsOfDay >= 0) {
        if (secondsOfDay >= 86400) return std::nullopt;
        hour = secondsOfDay / 3600;
        minute = secondsOfDay / 60 % 60;
        second = secondsOfDay % 60;
    }
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;

    if (julianDay >= 0) {
        if (julianDay < 1) return std::nullopt;
        return DateTime::fromJulian(static_cast<double>(julianDay)) +
               static_cast<double>(hour * 3600 + minute * 60 + second) / 86400.0;
    }
    if (year < 0) year = today().year;
    if (year < 1 || year > 9999) return std::nullopt;
    if (dayOfYearValue >= 0) {
        const int len = isLeapYear(static_cast<int>(year)) ? 366 : 365;
        if (dayOfYearValue < 1 || dayOfYearValue > len) return std::nullopt;
        return DateTime::fromCivil(static_cast<int>(year), 1, 1, static_cast<int>(hour),
                                   static_cast<int>(minute), static_cast<int>(second)) +
               static_cast<double>(dayOfYearValue - 1);
    }
    if (month < 0) month = today().month;
    if (day < 0) day = 1;
    if (month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > daysInMonth(static_cast<int>(year), static_cast<int>(month))) return std::nullopt;
    return DateTime::fromCivil(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
                               static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second));
}

} // namespace platform
