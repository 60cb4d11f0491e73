#include "platform/ui/format.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace platform::ui {

namespace {

// Splits at ';' outside quotes.
std::vector<std::string> sections(std::string_view mask) {
    std::vector<std::string> out(1);
    char quote = 0;
    for (char c : mask) {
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

std::string plainText(double v, char decimalSep) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string s = buf;
    for (char& c : s)
        if (c == '.') c = decimalSep;
    return s;
}

double roundAt(double v, int places) {
    // Half away from zero on the decimal value: round the 15-significant-digit text first.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    const double clean = std::strtod(buf, nullptr);
    const double scale = std::pow(10.0, places);
    const double scaled = clean * scale;
    std::snprintf(buf, sizeof buf, "%.15g", scaled);
    double s = std::strtod(buf, nullptr);
    s = s < 0 ? -std::floor(-s + 0.5) : std::floor(s + 0.5);
    return s / scale;
}

std::string formatSection(const std::string& sec, double value, bool withSign, char decimalSep, char groupSep) {
    // Classify: literal prefix, placeholders, literal suffix.
    std::string prefix, suffix;
    int intZeros = 0, decZeros = 0, decMax = 0;
    bool thousands = false, seenPoint = false, seenDigit = false, afterDigits = false;
    char quote = 0;
    for (size_t i = 0; i < sec.size(); ++i) {
        const char c = sec[i];
        if (quote) {
            if (c == quote) quote = 0;
            else (seenDigit ? suffix : prefix) += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        const bool placeholder = c == '0' || c == '#';
        if (placeholder) {
            if (afterDigits) {  // a literal between placeholders: kept after the number
                afterDigits = false;
            }
            seenDigit = true;
            if (seenPoint) {
                ++decMax;
                if (c == '0') decZeros = decMax;
            } else if (c == '0') {
                ++intZeros;
            }
            continue;
        }
        if (c == '.' && !seenPoint) {
            seenPoint = true;
            seenDigit = true;
            continue;
        }
        if (c == ',') {
            thousands = true;
            if (!seenDigit) seenDigit = true;  // ",0": the number starts here
            continue;
        }
        (seenDigit ? suffix : prefix) += c;
        if (seenDigit) afterDigits = true;
    }
    if (!seenDigit && !seenPoint) return prefix;  // a mask of literals only

    const double r = roundAt(std::fabs(value), decMax);
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decMax, r);
    std::string digits = buf;
    std::string intPart = digits, decPart;
    if (const auto p = digits.find('.'); p != std::string::npos) {
        intPart = digits.substr(0, p);
        decPart = digits.substr(p + 1);
    }
    // Integer digits: strip leading zeros, then pad to the mask's zeros.
    size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
    while (static_cast<int>(intPart.size()) < intZeros) intPart.insert(intPart.begin(), '0');
    if (thousands && intPart.size() > 3) {
        std::string g;
        const size_t n = intPart.size();
        for (size_t i = 0; i < n; ++i) {
            g += intPart[i];
            const size_t left = n - i - 1;
            if (left > 0 && left % 3 == 0) g += groupSep;
        }
        intPart = g;
    }
    while (static_cast<int>(decPart.size()) > decZeros && !decPart.empty() && decPart.back() == '0') decPart.pop_back();
    std::string number = intPart;
    if (!decPart.empty()) number += decimalSep + decPart;
    const bool negative = withSign && value < 0 && r != 0;
    return prefix + (negative ? "-" : "") + number + suffix;
}

}  // namespace

std::string formatFloat(std::string_view mask, double value, char decimalSep, char groupSep) {
    if (mask.empty()) return plainText(value, decimalSep);
    const auto secs = sections(mask);
    const std::string& pos = secs[0];
    if (value < 0 && secs.size() >= 2 && !secs[1].empty()) {
        const std::string t = formatSection(secs[1], value, false, decimalSep, groupSep);
        return t;
    }
    if (secs.size() >= 3 && !secs[2].empty()) {
        // The zero section applies when the value rounds to zero under the first section.
        int decMax = 0;
        bool point = false;
        for (char c : pos) {
            if (c == '.') point = true;
            else if (point && (c == '0' || c == '#')) ++decMax;
        }
        if (roundAt(std::fabs(value), decMax) == 0) return formatSection(secs[2], 0, false, decimalSep, groupSep);
    }
    return formatSection(pos, value, true, decimalSep, groupSep);
}

}  // namespace platform::ui
