#include "platform/core/decimal.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/recent.h"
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

__extension__ typedef unsigned __int128 Wide; // GCC and Clang's 128-bit integer

// 10^0 .. 10^22: exact as 128-bit integers and as doubles.
constexpr std::array<Wide, 23> kPowers = [] {
    std::array<Wide, 23> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();
constexpr std::array<double, 23> kPowersD = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t kLow15 = 100000000000000ULL;   // 10^14: the least 15-digit number
constexpr std::uint64_t kHigh15 = 1000000000000000ULL; // 10^15

// The 15 significant digits of a positive value from 2^-26 to below 10^15 (amounts, quantities,
// rates: nearly every value a column holds), in exact integer arithmetic. The double is m / 2^s
// (m its 53-bit significand, 3 <= s <= 79 in this range) and e = floor(log10 x) lies in [-8, 14],
// so the value scaled to 15 integer digits, x * 10^(14 - e) = m * 10^(14 - e) / 2^s, is a 128-bit
// integer m * 10^k (k <= 22: below 2^53 * 2^74) shifted right by s: its integer part F and its
// remainder R are exact. Rounding F by R to nearest, a tie to the even F, is the correctly
// rounded 15-digit significand of the binary value itself, which is what to_chars(scientific,
// 14 places) writes (as printf's %.14e in round-to-nearest): the same digits, without the text.
// e is first taken from the binary exponent (floor(b * log10 2) is e or e - 1) and raised by one
// when F reaches 10^15; a rounding that carries to 10^15 is 10^14 one place up, as to_chars
// writes 1.00000000000000e(e + 1).
bool fastDigits(double v, std::uint64_t& digits, int& exponent) {
    if (!(v >= 0x1p-26 && v < 1e15)) return false;
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int s = 1075 - biased;
    const int binary = biased - 1023;
    // floor(binary * log10 2) for |binary| < 2^10 (78913 / 2^18 = 0.301029...).
    int e = (binary * 78913) >> 18;
    Wide scaled = Wide{m} * kPowers[static_cast<std::size_t>(14 - e)];
    Wide whole = scaled >> s;
    while (whole >= kHigh15) {
        ++e;
        scaled = Wide{m} * kPowers[static_cast<std::size_t>(14 - e)];
        whole = scaled >> s;
    }
    const Wide rest = scaled & ((Wide{1} << s) - 1);
    const Wide half = Wide{1} << (s - 1);
    auto n = static_cast<std::uint64_t>(whole);
    if (rest > half || (rest == half && (n & 1))) ++n;
    if (n == kHigh15) {
        n = kLow15;
        ++e;
    }
    digits = n;
    exponent = e;
    return true;
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The decimal meaning of a double: its value at 15 significant digits.
Dec decimalOf(double v) {
    Dec d;
    if (v == 0 || !std::isfinite(v)) return d;
    d.negative = v < 0;
    std::uint64_t n = 0;
    int e = 0;
    if (fastDigits(std::fabs(v), n, e)) {
        // The digits without their trailing zeros (an amount in cents keeps few), two at a time.
        int len = kSignificant;
        while (n % 100 == 0) {
            n /= 100;
            len -= 2;
        }
        if (n % 10 == 0) {
            n /= 10;
            --len;
        }
        char buf[kSignificant];
        int i = len;
        for (; i >= 2; i -= 2) {
            const auto pair = static_cast<std::size_t>(n % 100) * 2;
            n /= 100;
            buf[i - 1] = kDigitPairs[pair + 1];
            buf[i - 2] = kDigitPairs[pair];
        }
        if (i == 1) buf[0] = static_cast<char>('0' + n);
        d.digits.assign(buf, static_cast<std::size_t>(len));
        d.point = e + 1;
        return d;
    }
    char buf[64];
    auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, kSignificant - 1);
    // buf: "d.ddddddddddddddde[+-]xx"
    const char* ep = static_cast<const char*>(std::memchr(buf, 'e', static_cast<std::size_t>(res.ptr - buf)));
    d.digits.reserve(kSignificant);
    for (const char* p = buf; p < ep; ++p)
        if (*p != '.') d.digits.push_back(*p);
    int exp = 0;
    std::from_chars(ep + 1 + (ep[1] == '+'), res.ptr, exp);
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

// The double nearest to a decimal number (see doubleOfDecimal for up to 15 digits).
double toDouble(const Dec& d) {
    if (d.isZero()) return 0.0;
    const int len = static_cast<int>(d.digits.size());
    const int j = d.point - len;
    if (len <= kSignificant && j >= -22 && j <= 22) {
        std::int64_t n = 0;
        for (const char c : d.digits)
            n = n * 10 + (c - '0');
        return doubleOfDecimal(d.negative ? -n : n, j);
    }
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

// Whether the value is the double of a decimal of at most 15 digits and `places` decimals, which
// rounding or truncating at `places` leaves as it is: its 15 significant digits are that decimal,
// and the decimal reads back as the value.
bool keepsDecimals(double value, int places) {
    std::int64_t m = 0;
    int scale = 0;
    return places >= 0 && shortDecimal(value, places, m, scale) && m < static_cast<std::int64_t>(kHigh15) &&
           m > -static_cast<std::int64_t>(kHigh15);
}

double roundOrTrunc(double value, int places, bool truncate) {
    if (!std::isfinite(value) || value == 0 || keepsDecimals(value, places)) return value;
    Dec d = decimalOf(value);
    // Rounding at or beyond the 15th significant digit changes nothing the value means.
    if (d.point + places >= kSignificant) return value;
    return toDouble(roundDec(std::move(d), places, truncate));
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

[[noreturn]] void badMask(std::string_view mask) {
    throw Error("Invalid number format model \"" + std::string(mask) + "\"");
}

// TO_CHAR(n) without a model: no trailing zeros, no leading zero before the decimal
// character, the session's decimal character.
std::string defaultNumberText(double value, char decimalSep) {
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
            out.push_back(decimalSep);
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
        out.push_back(decimalSep);
        out.append(static_cast<std::size_t>(-d.point), '0');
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

} // namespace

double roundHalfAway(double value, int places) {
    return roundOrTrunc(value, places, false);
}

double doubleOfDecimal(std::int64_t mantissa, int exponent) {
    constexpr std::int64_t kTwo53 = std::int64_t{1} << 53;
    if (mantissa > -kTwo53 && mantissa < kTwo53 && exponent >= -22 && exponent <= 22) {
        const double x = static_cast<double>(mantissa);
        return exponent < 0 ? x / kPowersD[static_cast<std::size_t>(-exponent)]
                            : x * kPowersD[static_cast<std::size_t>(exponent)];
    }
    const std::string s = std::to_string(mantissa) + "e" + std::to_string(exponent);
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

double numberAtScale(double value, int scale) {
    if (!std::isfinite(value) || value == 0 || keepsDecimals(value, scale)) return value;
    return toDouble(roundDec(decimalOf(value), scale, false));
}

double truncDecimal(double value, int places) {
    return roundOrTrunc(value, places, true);
}

// Without printing: for s = 0, 1, ... the integer M nearest to d x 10^s is the decimal's
// mantissa as soon as M / 10^s reads back as d, while |d| x 10^s < 2^50. Why it is the same
// answer as the printed digits': let I be the interval of the reals that round to d (the ones a
// correctly rounded strtod reads as d). The shortest digits are the point of I on the coarsest
// grid 10^-s that has one (a power of ten in I, on a coarser grid still, is a whole number and,
// below 2^53, d itself); with the closest one to d when that grid has two.
//  - At most one point of I on the grid 10^-s: I is at most one ulp(d) <= |d| x 2^-52 wide, and
//    10^-s > |d| x 2^-50 here, so two points 10^-s apart cannot both lie in it.
//  - M is that point when there is one: d x 10^s is computed with an error below
//    |d| x 10^s x 2^-53 < 1/8, and the point lies within 10^s x ulp(d) / 2 < 1/8 of the exact
//    product, so the nearest integer to the computed product is the point.
//  - The check is exact: M < 2^50 and 10^s <= 10^12 are doubles without rounding and IEEE
//    division rounds M / 10^s correctly, as strtod does the decimal, so it equals d exactly when
//    M / 10^s lies in I. A scale that has no point of I fails the check, so the first scale that
//    passes is the shortest digits' one.
// Everything else (more than 12 decimals, 2^50 and above, NaN and infinities) takes the digits.
bool shortDecimal(double value, int maxScale, std::int64_t& mantissa, int& scale) {
    constexpr double kTwo50 = 1125899906842624.0; // 2^50
    constexpr int kMaxScale = 12;
    for (int s = 0; s <= maxScale && s <= kMaxScale; ++s) {
        const double x = value * kPowersD[static_cast<std::size_t>(s)];
        if (!(std::fabs(x) < kTwo50)) return false;
        // The nearest integer, half away from zero (llround's, exact below 2^50).
        const auto m = static_cast<long long>(x < 0 ? x - 0.5 : x + 0.5);
        if (static_cast<double>(m) / kPowersD[static_cast<std::size_t>(s)] == value) {
            mantissa = m;
            scale = s;
            return true;
        }
    }
    return false;
}

NumberFormat::NumberFormat(std::string_view mask, const NlsSettings& nls) {
    plainDecimal_ = nls.decimalSep;
    if (mask.empty()) {
        plain_ = true;
        return;
    }
    std::string_view s = mask;
    if (s.size() >= 2 && upper(s[0]) == 'F' && upper(s[1]) == 'M') {
        fm_ = true;
        s.remove_prefix(2);
    }
    if (!s.empty() && upper(s[0]) == 'S') {
        sign_ = Sign::LeadingS;
        s.remove_prefix(1);
    }
    if (s.size() >= 2 && upper(s[s.size() - 2]) == 'M' && upper(s.back()) == 'I') {
        if (sign_ != Sign::Default) badMask(mask);
        sign_ = Sign::TrailingMI;
        s.remove_suffix(2);
    } else if (!s.empty() && upper(s.back()) == 'S') {
        if (sign_ != Sign::Default) badMask(mask);
        sign_ = Sign::TrailingS;
        s.remove_suffix(1);
    }
    bool anyDigit = false;
    for (char c : s) {
        const char u = upper(c);
        if (c == '9' || c == '0') {
            anyDigit = true;
            if (hasDecimal_) {
                fraction_.push_back(c);
            } else {
                if (c == '0' && firstZero_ < 0) firstZero_ = intDigits_;
                integer_.push_back(c);
                ++intDigits_;
            }
        } else if (u == 'G' || c == ',') {
            // A group separator needs a digit on its left and may not follow the decimal point.
            if (hasDecimal_ || intDigits_ == 0) badMask(mask);
            integer_.push_back('G');
            groupChars_.push_back(u == 'G' ? nls.groupSep : ',');
        } else if (u == 'D' || c == '.') {
            if (hasDecimal_) badMask(mask);
            hasDecimal_ = true;
            decimalChar_ = u == 'D' ? nls.decimalSep : '.';
        } else {
            badMask(mask);
        }
    }
    if (!anyDigit) badMask(mask);
    if (!integer_.empty() && integer_.back() == 'G') badMask(mask);
}

int NumberFormat::width() const {
    return 1 + static_cast<int>(integer_.size()) + (hasDecimal_ ? 1 : 0) + static_cast<int>(fraction_.size());
}

std::string NumberFormat::format(double value) const {
    if (plain_) return defaultNumberText(value, plainDecimal_);
    const int width = this->width();
    if (!std::isfinite(value)) return std::string(static_cast<std::size_t>(width), '#');

    const int places = static_cast<int>(fraction_.size());
    const Dec r = roundDec(decimalOf(value), places, false);
    const bool negative = value < 0 && !r.isZero();

    // The rounded value's integer digits: `whole` of them, r.digits then zeros.
    const int n = static_cast<int>(r.digits.size());
    const int whole = std::max(r.point, 0);
    if (whole > intDigits_) return std::string(static_cast<std::size_t>(width), '#');
    const auto digitAt = [&](int i) { // the digit i places after the first integer digit
        return i >= 0 && i < n ? r.digits[static_cast<std::size_t>(i)] : '0';
    };

    int printed = whole;
    if (firstZero_ >= 0) printed = std::max(printed, intDigits_ - firstZero_);
    if (printed == 0 && places == 0) printed = 1; // zero shows one digit

    // The integer field: the mask's last `printed` digit positions and the separators between them.
    const int size = static_cast<int>(integer_.size());
    int start = size;
    for (int i = size - 1, seen = 0; i >= 0 && seen < printed; --i)
        if (integer_[static_cast<std::size_t>(i)] != 'G' && ++seen == printed) start = i;
    int group = 0;
    for (int i = 0; i < start; ++i)
        if (integer_[static_cast<std::size_t>(i)] == 'G') ++group;

    std::string core;
    core.reserve(static_cast<std::size_t>(size - start + 1 + places));
    for (int i = start, left = printed; i < size; ++i) {
        if (integer_[static_cast<std::size_t>(i)] == 'G') {
            core.push_back(groupChars_[static_cast<std::size_t>(group++)]);
        } else {
            --left; // digits of the field right of this one
            core.push_back(digitAt(whole - 1 - left));
        }
    }
    if (hasDecimal_) {
        int keep = places;
        if (fm_)
            while (keep > 0 && fraction_[static_cast<std::size_t>(keep - 1)] == '9' &&
                   digitAt(r.point + keep - 1) == '0')
                --keep;
        core.push_back(decimalChar_);
        for (int i = 0; i < keep; ++i)
            core.push_back(digitAt(r.point + i));
    }

    std::string out;
    switch (sign_) {
    case Sign::Default:
        if (!negative) {
            out = std::move(core);
        } else {
            out.reserve(core.size() + 1);
            out.push_back('-');
            out += core;
        }
        break;
    case Sign::LeadingS:
        out.reserve(core.size() + 1);
        out.push_back(negative ? '-' : '+');
        out += core;
        break;
    case Sign::TrailingS:
        out = std::move(core);
        out.push_back(negative ? '-' : '+');
        break;
    case Sign::TrailingMI:
        out = std::move(core);
        if (negative)
            out.push_back('-');
        else if (!fm_)
            out.push_back(' ');
        break;
    }
    if (!fm_ && static_cast<int>(out.size()) < width)
        out.insert(0, static_cast<std::size_t>(width - static_cast<int>(out.size())), ' ');
    return out;
}

std::string formatNumber(double value, std::string_view mask, const NlsSettings& nls) {
    return NumberFormat(mask, nls).format(value);
}

const NumberFormat& numberFormatOf(std::string_view mask, const NlsSettings& nls) {
    using Key = std::tuple<std::string, char, char>; // the mask, the decimal and group characters
    thread_local detail::Recent<Key, NumberFormat, kFormatsKept> read;
    return read.get(Key{std::string(mask), nls.decimalSep, nls.groupSep},
                    [&] { return NumberFormat(mask, nls); });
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

    const NumberFormat m(mask, nls);
    bool negative = false;
    if (m.sign_ == NumberFormat::Sign::TrailingMI || m.sign_ == NumberFormat::Sign::TrailingS) {
        const char c = s.back();
        if (c == '-' || (m.sign_ == NumberFormat::Sign::TrailingS && c == '+')) {
            negative = c == '-';
            s.remove_suffix(1);
        } else if (m.sign_ == NumberFormat::Sign::TrailingS) {
            return std::nullopt;
        }
    } else if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    } else if (m.sign_ == NumberFormat::Sign::LeadingS) {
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
        } else if (intCount > 0 && m.groupChars_.find(c) != std::string::npos &&
                   !(m.hasDecimal_ && c == m.decimalChar_)) {
            ++i;
        } else {
            break;
        }
    }
    if (intCount > m.intDigits_) return std::nullopt;
    int fracCount = 0;
    if (i < s.size() && m.hasDecimal_ && s[i] == m.decimalChar_) {
        plain.push_back('.');
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            plain.push_back(s[i++]);
            ++fracCount;
        }
    }
    if (i != s.size() || intCount + fracCount == 0) return std::nullopt;
    if (fracCount > static_cast<int>(m.fraction_.size())) return std::nullopt;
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
