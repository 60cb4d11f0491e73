#include "platform/core/displayformat.h"

#include <array>
#include <cctype>
#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "platform/core/decimal.h"

namespace platform {

namespace {

// Splits a format at ";" outside quotes.
std::vector<std::string> splitSections(std::string_view format) {
    std::vector<std::string> out(1);
    char quote = 0;
    for (char c : format) {
        if (quote) {
            if (c == quote) quote = 0;
            out.back() += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            out.back() += c;
        } else if (c == ';') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

struct NumberPattern {
    std::string prefix, suffix;
    int minInt = 0; // "0" placeholders before the decimal point
    int minDec = 0; // "0" placeholders after it
    int maxDec = 0; // all placeholders after it
    bool group = false;
    bool hasDigits = false;
};

NumberPattern parsePattern(std::string_view s) {
    NumberPattern p;
    bool inNumber = false, afterPoint = false, seenPoint = false;
    std::string pending; // literals between placeholders
    char quote = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                (p.hasDigits ? pending : p.prefix) += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        bool placeholder = c == '0' || c == '#';
        bool numberChar = placeholder || (c == ',') || (c == '.' && !seenPoint);
        if (numberChar) {
            // A "," or "." counts as part of the number only next to placeholders.
            if (!placeholder) {
                bool nextIsDigit = false;
                for (std::size_t j = i + 1; j < s.size(); ++j) {
                    if (s[j] == '0' || s[j] == '#') {
                        nextIsDigit = true;
                        break;
                    }
                    if (s[j] != ',' && s[j] != '.') break;
                }
                if (!inNumber && !nextIsDigit) {
                    (p.hasDigits ? pending : p.prefix) += c;
                    continue;
                }
            }
            inNumber = true;
            pending.clear(); // literals inside the number are dropped
            if (c == ',') {
                if (!afterPoint) p.group = true;
                continue;
            }
            if (c == '.') {
                seenPoint = afterPoint = true;
                continue;
            }
            p.hasDigits = true;
            if (afterPoint) {
                ++p.maxDec;
                if (c == '0') p.minDec = p.maxDec;
            } else if (c == '0') {
                ++p.minInt;
            } else if (p.minInt > 0) {
                ++p.minInt; // "0#" keeps the digit position
            }
            continue;
        }
        if (p.hasDigits)
            pending += c;
        else
            p.prefix += c;
    }
    p.suffix = pending;
    return p;
}

std::string groupDigits(const std::string& digits, char sep) {
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += sep;
        out += digits[static_cast<std::size_t>(i)];
    }
    return out;
}

std::string applyPattern(const NumberPattern& p, double absValue, bool minus, const NlsSettings& nls) {
    if (!p.hasDigits) return p.prefix + p.suffix;
    double r = roundHalfAway(absValue, p.maxDec);
    std::string fixed = fmt::format("{:.{}f}", r, p.maxDec);
    std::string intPart = fixed, decPart;
    if (auto dot = fixed.find('.'); dot != std::string::npos) {
        intPart = fixed.substr(0, dot);
        decPart = fixed.substr(dot + 1);
    }
    while (static_cast<int>(decPart.size()) > p.minDec && !decPart.empty() && decPart.back() == '0')
        decPart.pop_back();
    // strip leading zeros, then pad to the required digits
    std::size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
    while (static_cast<int>(intPart.size()) < p.minInt)
        intPart.insert(intPart.begin(), '0');
    bool isZero = intPart.find_first_not_of('0') == std::string::npos &&
                  decPart.find_first_not_of('0') == std::string::npos;
    std::string num = p.group ? groupDigits(intPart, nls.groupSep) : intPart;
    if (!decPart.empty()) num += nls.decimalSep + decPart;
    return p.prefix + ((minus && !isZero) ? "-" : "") + num + p.suffix;
}

constexpr std::array<const char*, 12> kMonthsPt = {"janeiro",  "fevereiro", "março",    "abril",
                                                   "maio",     "junho",     "julho",    "agosto",
                                                   "setembro", "outubro",   "novembro", "dezembro"};
constexpr std::array<const char*, 12> kMonthsShortPt = {"jan", "fev", "mar", "abr", "mai", "jun",
                                                        "jul", "ago", "set", "out", "nov", "dez"};
constexpr std::array<const char*, 7> kDaysPt = {
    "domingo", "segunda-feira", "terça-feira", "quarta-feira", "quinta-feira", "sexta-feira", "sábado"};
constexpr std::array<const char*, 7> kDaysShortPt = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};

int dayOfWeek(DateTime d) { // 0 = Sunday
    long jdn = static_cast<long>(std::floor(d.julian() + 0.5));
    return static_cast<int>((jdn + 1) % 7);
}

std::string two(int v) {
    return fmt::format("{:02d}", v);
}

} // namespace

std::string formatFloat(std::string_view format, double value, const NlsSettings& nls) {
    if (std::isnan(value)) return "NAN";
    if (format.empty()) return floatToText(value, nls.decimalSep);
    auto sections = splitSections(format);
    if (value < 0 && sections.size() >= 2 && !sections[1].empty())
        return applyPattern(parsePattern(sections[1]), -value, false, nls);
    const NumberPattern first = parsePattern(sections[0]);
    if (sections.size() >= 3 && !sections[2].empty() && roundHalfAway(std::fabs(value), first.maxDec) == 0)
        return applyPattern(parsePattern(sections[2]), 0, false, nls);
    return applyPattern(first, std::fabs(value), value < 0, nls);
}

int formatDecimals(std::string_view format) {
    if (format.empty()) return -1;
    const NumberPattern p = parsePattern(splitSections(format)[0]);
    return p.hasDigits ? p.maxDec : -1;
}

double roundToFormat(std::string_view format, double value) {
    if (!std::isfinite(value)) return value;
    const int places = formatDecimals(format);
    if (places >= 0) return roundHalfAway(value, places);
    // No decimals given: the value as its shortest text of 15 significant digits, which drops
    // the binary noise of a sum (629529.0300000005 is 629529.03).
    return textToFloat(floatToText(value, '.'), '.').value_or(value);
}

std::string formatDateTime(std::string_view f, DateTime value, const NlsSettings& nls) {
    CivilDateTime c = value.civil();
    std::string out;
    bool lastWasHour = false;
    auto lower = [](char ch) { return static_cast<char>(std::tolower(static_cast<unsigned char>(ch))); };
    std::size_t i = 0;
    while (i < f.size()) {
        char ch = f[i];
        char lc = lower(ch);
        if (ch == '"' || ch == '\'') {
            std::size_t end = f.find(ch, i + 1);
            if (end == std::string_view::npos) end = f.size();
            out += f.substr(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        std::size_t run = 1;
        while (i + run < f.size() && lower(f[i + run]) == lc)
            ++run;
        if (lc == 'a' && (f.substr(i, 5) == "am/pm" || f.substr(i, 5) == "AM/PM")) {
            out += c.hour < 12 ? f.substr(i, 2) : (f[i] == 'a' ? "pm" : "PM");
            i += 5;
            continue;
        }
        switch (lc) {
        case 'd':
            if (run == 1)
                out += std::to_string(c.day);
            else if (run == 2)
                out += two(c.day);
            else if (run == 3)
                out += kDaysShortPt[static_cast<std::size_t>(dayOfWeek(value))];
            else if (run == 4)
                out += kDaysPt[static_cast<std::size_t>(dayOfWeek(value))];
            else
                out += formatDateTime("dd/mm/yyyy", value, nls);
            lastWasHour = false;
            break;
        case 'm':
            if (lastWasHour && run <= 2) {
                out += run == 1 ? std::to_string(c.minute) : two(c.minute);
            } else if (run == 1)
                out += std::to_string(c.month);
            else if (run == 2)
                out += two(c.month);
            else if (run == 3)
                out += kMonthsShortPt[static_cast<std::size_t>(c.month - 1)];
            else
                out += kMonthsPt[static_cast<std::size_t>(c.month - 1)];
            lastWasHour = false;
            break;
        case 'y':
            out += run <= 2 ? two(c.year % 100) : fmt::format("{:04d}", c.year);
            lastWasHour = false;
            break;
        case 'h':
            out += run == 1 ? std::to_string(c.hour) : two(c.hour);
            lastWasHour = true;
            break;
        case 'n':
            out += run == 1 ? std::to_string(c.minute) : two(c.minute);
            lastWasHour = false;
            break;
        case 's':
            out += run == 1 ? std::to_string(c.second) : two(c.second);
            lastWasHour = false;
            break;
        case 'z':
            out += run >= 3 ? fmt::format("{:03d}", c.millisecond) : std::to_string(c.millisecond);
            lastWasHour = false;
            break;
        case 'c':
            out += formatDateTime("dd/mm/yyyy", value, nls);
            if (c.hour || c.minute || c.second) out += " " + formatDateTime("hh:nn:ss", value, nls);
            lastWasHour = false;
            break;
        default:
            out.append(run, ch);
            i += run;
            continue; // separators keep lastWasHour ("hh:mm")
        }
        i += run;
    }
    return out;
}

std::string formatMaskText(std::string_view mask, std::string_view text) {
    if (text.empty()) return {};
    auto sections = splitSections(mask);
    std::string pattern = sections[0];
    bool keepLiterals = sections.size() >= 2 && sections[1] == "1";
    char blank = sections.size() >= 3 && !sections[2].empty() ? sections[2][0] : ' ';
    if (keepLiterals) return std::string(text);
    std::string out;
    std::size_t t = 0;
    int caseMode = 0; // 1 upper, -1 lower
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char m = pattern[i];
        if (m == '\\' && i + 1 < pattern.size()) {
            out += pattern[++i];
            continue;
        }
        if (m == '>') {
            caseMode = 1;
            continue;
        }
        if (m == '<') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '>') {
                caseMode = 0;
                ++i;
            } else
                caseMode = -1;
            continue;
        }
        if (m == '!') continue;
        bool placeholder = m == '0' || m == '9' || m == '#' || m == 'L' || m == 'l' || m == 'A' || m == 'a' ||
                           m == 'C' || m == 'c';
        if (!placeholder) {
            out += m;
            continue;
        }
        if (t < text.size()) {
            // copy one whole UTF-8 character
            std::size_t len = 1;
            unsigned char lead = static_cast<unsigned char>(text[t]);
            if (lead >= 0xF0)
                len = 4;
            else if (lead >= 0xE0)
                len = 3;
            else if (lead >= 0xC0)
                len = 2;
            std::string chr(text.substr(t, len));
            if (len == 1 && caseMode == 1)
                chr[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(chr[0])));
            if (len == 1 && caseMode == -1)
                chr[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(chr[0])));
            out += chr;
            t += len;
        } else {
            out += blank;
        }
    }
    if (t < text.size()) out += text.substr(t); // never drop characters the mask has no room for
    return out;
}

} // namespace platform
