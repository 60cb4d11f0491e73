#include "platform/core/decimal.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace platform {

namespace {

// A decimal number: `digits` without leading or trailing zeros (empty for zero) and the
// position of the decimal point, counted in digits from the left (the value is
// 0.d1d2d3... x 10^point). Formatting works on this form, never on binary fractions.
struct Dec {
    bool negative = false;
    std::string digits;
    int point = 0;

    bool isZero() const { return digits.empty(); }
};

constexpr int kSignificant = 15; // the digits a double holds for certain

// The decimal meaning of a double: its value at 15 significant digits.
Dec decimalOf(double v) {
    Dec d;
    if (v == 0 || !std::isfinite(v)) return d;
    d.negative = v < 0;
    char buf[64];
    auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, kSignificant - 1);
    // buf: "d.ddddddddddddddde[+-]xx"
    const char* e = static_cast<const char*>(std::memchr(buf, 'e', static_cast<std::size_t>(res.ptr - buf)));
    d.digits.reserve(kSignificant);
    for (const char* p = buf; p < e; ++p)
        if (*p != '.') d.digits.push_back(*p);
    int exp = 0;
    std::from_chars(e + 1 + (e[1] == '+'), res.ptr, exp);
    d.point = exp + 1;
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// Rounds (half away from zero) or truncates `d` at `places` decimal places.
Dec roundDec(Dec d, int places, bool truncate) {
    if (d.isZero()) return d;
    const int keep = d.point + places; // digits that stay
    if (keep >= static_cast<int>(d.digits.size())) return d;
    if (keep < 0) return Dec{};
    const bool up = !truncate && d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (d.digits[static_cast<std::size_t>(i)] == '9') {
                d.digits[static_cast<std::size_t>(i)] = '0';
            } else {
                ++d.digits[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    if (d.digits.empty()) return Dec{};
    return d;
}

// The double nearest to a decimal number.
double toDouble(const Dec& d) {
    if (d.isZero()) return 0.0;
    std::string s;
    s.reserve(d.digits.size() + 16);
    if (d.negative) s.push_back('-');
    s += "0.";
    s += d.digits;
    s.push_back('e');
    s += std::to_string(d.point);
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

double roundOrTrunc(double value, int places, bool truncate) {
    if (!std::isfinite(value) || value == 0) return value;
    Dec d = decimalOf(value);
    // Rounding at or beyond the 15th significant digit changes nothing the value means.
    if (d.point + places >= kSignificant) return value;
    return toDouble(roundDec(std::move(d), places, truncate));
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

// ---- number format models -------------------------------------------------------------

enum class SignMode { Default, LeadingS, TrailingS, TrailingMI };

struct NumberMask {
    bool fm = false;
    SignMode sign = SignMode::Default;
    // Integer part, left to right: '9' or '0' for a digit position, 'G' for a group separator.
    std::string integer;
    std::string groupChars; // the character printed for each 'G' in `integer`, same order
    int intDigits = 0;
    int firstZero = -1; // digit index (from the left) of the first '0' in the integer part
    bool hasDecimal = false;
    char decimalChar = '.';
    std::string fraction; // '9' or '0' per decimal place

    int width() const { // width of the text without FM
        return 1 + static_cast<int>(integer.size()) + (hasDecimal ? 1 : 0) +
               static_cast<int>(fraction.size());
    }
};

[[noreturn]] void badMask(std::string_view mask) {
    throw Error("Invalid number format model \"" + std::string(mask) + "\"");
}

NumberMask parseMask(std::string_view mask, const NlsSettings& nls) {
    NumberMask m;
    std::string_view s = mask;
    if (s.size() >= 2 && upper(s[0]) == 'F' && upper(s[1]) == 'M') {
        m.fm = true;
        s.remove_prefix(2);
    }
    if (!s.empty() && upper(s[0]) == 'S') {
        m.sign = SignMode::LeadingS;
        s.remove_prefix(1);
    }
    if (s.size() >= 2 && upper(s[s.size() - 2]) == 'M' && upper(s.back()) == 'I') {
        if (m.sign != SignMode::Default) badMask(mask);
        m.sign = SignMode::TrailingMI;
        s.remove_suffix(2);
    } else if (!s.empty() && upper(s.back()) == 'S') {
        if (m.sign != SignMode::Default) badMask(mask);
        m.sign = SignMode::TrailingS;
        s.remove_suffix(1);
    }
    bool anyDigit = false;
    for (char c : s) {
        const char u = upper(c);
        if (c == '9' || c == '0') {
            anyDigit = true;
            if (m.hasDecimal) {
                m.fraction.push_back(c);
            } else {
                if (c == '0' && m.firstZero < 0) m.firstZero = m.intDigits;
                m.integer.push_back(c);
                ++m.intDigits;
            }
        } else if (u == 'G' || c == ',') {
            // A group separator needs a digit on its left and may not follow the decimal point.
            if (m.hasDecimal || m.intDigits == 0) badMask(mask);
            m.integer.push_back('G');
            m.groupChars.push_back(u == 'G' ? nls.groupSep : ',');
        } else if (u == 'D' || c == '.') {
            if (m.hasDecimal) badMask(mask);
            m.hasDecimal = true;
            m.decimalChar = u == 'D' ? nls.decimalSep : '.';
        } else {
            badMask(mask);
        }
    }
    if (!anyDigit) badMask(mask);
    if (!m.integer.empty() && m.integer.back() == 'G') badMask(mask);
    return m;
}

// TO_CHAR(n) without a model: no trailing zeros, no leading zero before the decimal
// character, the session's decimal character.
std::string defaultNumberText(double value, const NlsSettings& nls) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-~" : "~";
    const Dec d = decimalOf(value);
    if (d.isZero()) return "0";
    std::string out;
    if (d.negative) out.push_back('-');
    const int n = static_cast<int>(d.digits.size());
    if (d.point > 40 || d.point < -39) {
        out.push_back(d.digits[0]);
        if (n > 1) {
            out.push_back(nls.decimalSep);
            out.append(d.digits, 1);
        }
        const int exp = d.point - 1;
        out.push_back('E');
        out.push_back(exp < 0 ? '-' : '+');
        const std::string e = std::to_string(std::abs(exp));
        if (e.size() < 2) out.push_back('0');
        out += e;
        return out;
    }
    if (d.point <= 0) {
        out.push_back(nls.decimalSep);
        out.append(static_cast<std::size_t>(-d.point), '0');
        out += d.digits;
    } else if (d.point >= n) {
        out += d.digits;
        out.append(static_cast<std::size_t>(d.point - n), '0');
    } else {
        out.append(d.digits, 0, static_cast<std::size_t>(d.point));
        out.push_back(nls.decimalSep);
        out.append(d.digits, static_cast<std::size_t>(d.point));
    }
    return out;
}

} // namespace

double roundHalfAway(double value, int places) {
    return roundOrTrunc(value, places, false);
}

double numberAtScale(double value, int scale) {
    if (!std::isfinite(value) || value == 0) return value;
    return toDouble(roundDec(decimalOf(value), scale, false));
}

double truncDecimal(double value, int places) {
    return roundOrTrunc(value, places, true);
}

std::string formatNumber(double value, std::string_view mask, const NlsSettings& nls) {
    if (mask.empty()) return defaultNumberText(value, nls);
    const NumberMask m = parseMask(mask, nls);
    const int width = m.width();
    if (!std::isfinite(value)) return std::string(static_cast<std::size_t>(width), '#');

    const int places = static_cast<int>(m.fraction.size());
    const Dec r = roundDec(decimalOf(value), places, false);
    const bool negative = value < 0 && !r.isZero();

    // Integer and fraction digits of the rounded value.
    std::string intDigits, fracDigits(static_cast<std::size_t>(places), '0');
    const int n = static_cast<int>(r.digits.size());
    if (r.point > 0) {
        intDigits = r.digits.substr(0, static_cast<std::size_t>(std::min(r.point, n)));
        if (r.point > n) intDigits.append(static_cast<std::size_t>(r.point - n), '0');
    }
    for (int i = 0; i < places; ++i) {
        const int src = r.point + i; // index into r.digits of decimal place i+1
        if (src >= 0 && src < n)
            fracDigits[static_cast<std::size_t>(i)] = r.digits[static_cast<std::size_t>(src)];
    }
    if (static_cast<int>(intDigits.size()) > m.intDigits)
        return std::string(static_cast<std::size_t>(width), '#');

    int printed = static_cast<int>(intDigits.size());
    if (m.firstZero >= 0) printed = std::max(printed, m.intDigits - m.firstZero);
    if (printed == 0 && places == 0) printed = 1; // zero shows one digit

    // The integer field, built right to left without its padding.
    std::string field;
    field.reserve(m.integer.size() + 2);
    int emitted = 0;
    int group = static_cast<int>(m.groupChars.size());
    for (int i = static_cast<int>(m.integer.size()) - 1; i >= 0 && emitted < printed; --i) {
        const char e = m.integer[static_cast<std::size_t>(i)];
        if (e == 'G') {
            --group;
            field.push_back(m.groupChars[static_cast<std::size_t>(group)]);
        } else {
            const int fromRight = emitted;
            const int idx = static_cast<int>(intDigits.size()) - 1 - fromRight;
            field.push_back(idx >= 0 ? intDigits[static_cast<std::size_t>(idx)] : '0');
            ++emitted;
        }
    }
    std::string core(field.rbegin(), field.rend());
    if (m.hasDecimal) {
        std::string frac = fracDigits;
        if (m.fm) {
            std::size_t keep = frac.size();
            while (keep > 0 && m.fraction[keep - 1] == '9' && frac[keep - 1] == '0')
                --keep;
            frac.resize(keep);
        }
        core.push_back(m.decimalChar);
        core += frac;
    }

    std::string out;
    switch (m.sign) {
    case SignMode::Default:
        if (negative) out.push_back('-');
        out += core;
        break;
    case SignMode::LeadingS:
        out.push_back(negative ? '-' : '+');
        out += core;
        break;
    case SignMode::TrailingS:
        out = core;
        out.push_back(negative ? '-' : '+');
        break;
    case SignMode::TrailingMI:
        out = core;
        if (negative)
            out.push_back('-');
        else if (!m.fm)
            out.push_back(' ');
        break;
    }
    if (!m.fm && static_cast<int>(out.size()) < width)
        out.insert(0, static_cast<std::size_t>(width - static_cast<int>(out.size())), ' ');
    return out;
}

namespace {

// Reads "[digits][sep digits][E[+-]digits]" already stripped of sign and blanks into a double.
std::optional<double> readPlain(std::string_view s, char decimalSep, bool negative, bool allowExponent) {
    std::string norm;
    norm.reserve(s.size() + 2);
    if (negative) norm.push_back('-');
    std::size_t i = 0;
    int mantissaDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        norm.push_back(s[i++]);
        ++mantissaDigits;
    }
    if (i < s.size() && s[i] == decimalSep) {
        norm.push_back('.');
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            norm.push_back(s[i++]);
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (allowExponent && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        norm.push_back('e');
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) norm.push_back(s[i++]);
        int expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            norm.push_back(s[i++]);
            ++expDigits;
        }
        if (expDigits == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    double v = 0;
    auto res = std::from_chars(norm.data(), norm.data() + norm.size(), v);
    if (res.ec != std::errc() || res.ptr != norm.data() + norm.size()) return std::nullopt;
    return v;
}

} // namespace

std::optional<double> parseNumber(std::string_view text, std::string_view mask, const NlsSettings& nls) {
    std::string_view s = text::trim(text);
    if (s.empty()) return std::nullopt;
    if (mask.empty()) {
        bool negative = false;
        if (s[0] == '+' || s[0] == '-') {
            negative = s[0] == '-';
            s.remove_prefix(1);
        }
        return readPlain(s, nls.decimalSep, negative, true);
    }

    const NumberMask m = parseMask(mask, nls);
    bool negative = false;
    if (m.sign == SignMode::TrailingMI || m.sign == SignMode::TrailingS) {
        const char c = s.back();
        if (c == '-' || (m.sign == SignMode::TrailingS && c == '+')) {
            negative = c == '-';
            s.remove_suffix(1);
        } else if (m.sign == SignMode::TrailingS) {
            return std::nullopt;
        }
    } else if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    } else if (m.sign == SignMode::LeadingS) {
        return std::nullopt;
    }
    if (s.empty()) return std::nullopt;

    // Integer digits, group characters allowed between them; then the mask's decimal character.
    std::string plain;
    std::size_t i = 0;
    int intCount = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            plain.push_back(c);
            ++intCount;
            ++i;
        } else if (intCount > 0 && m.groupChars.find(c) != std::string::npos &&
                   !(m.hasDecimal && c == m.decimalChar)) {
            ++i;
        } else {
            break;
        }
    }
    if (intCount > m.intDigits) return std::nullopt;
    int fracCount = 0;
    if (i < s.size() && m.hasDecimal && s[i] == m.decimalChar) {
        plain.push_back('.');
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            plain.push_back(s[i++]);
            ++fracCount;
        }
    }
    if (i != s.size() || intCount + fracCount == 0) return std::nullopt;
    if (fracCount > static_cast<int>(m.fraction.size())) return std::nullopt;
    return readPlain(plain, '.', negative, false);
}

std::string floatToText(double value, char decimalSep) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";
    char buf[64];
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        auto res = std::to_chars(buf, buf + sizeof buf, static_cast<std::int64_t>(value));
        return std::string(buf, res.ptr);
    }
    const Dec d = decimalOf(value);
    std::string out;
    out.reserve(24);
    if (d.negative) out.push_back('-');
    const int exp = d.point - 1; // value = d.ddd x 10^exp
    const int n = static_cast<int>(d.digits.size());
    if (exp >= kSignificant || exp < -5) {
        out.push_back(d.digits[0]);
        if (n > 1) {
            out.push_back(decimalSep);
            out.append(d.digits, 1);
        }
        out.push_back('E');
        out += std::to_string(exp);
    } else if (exp < 0) {
        out.push_back('0');
        out.push_back(decimalSep);
        out.append(static_cast<std::size_t>(-exp - 1), '0');
        out += d.digits;
    } else if (d.point >= n) {
        out += d.digits;
        out.append(static_cast<std::size_t>(d.point - n), '0');
    } else {
        out.append(d.digits, 0, static_cast<std::size_t>(d.point));
        out.push_back(decimalSep);
        out.append(d.digits, static_cast<std::size_t>(d.point));
    }
    return out;
}

std::optional<double> textToFloat(std::string_view text, char decimalSep) {
    std::string_view s = text::trim(text);
    if (s.empty()) return std::nullopt;
    bool negative = false;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    auto v = readPlain(s, decimalSep, negative, true);
    if (v && !std::isfinite(*v)) return std::nullopt;
    return v;
}

} // namespace platform
