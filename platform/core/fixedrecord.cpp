#include "platform/core/fixedrecord.h"

#include <cmath>
#include <fmt/format.h>

#include "platform/core/decimal.h"
#include "platform/core/filetext.h"
#include "platform/core/text.h"

namespace platform {

namespace {
std::string describe(const std::string& record, const std::string& field, const std::string& document,
                     const std::string& problem) {
    std::string s = "Registro " + record + ", campo \"" + field + "\"";
    if (!document.empty()) s += " (" + document + ")";
    return s + ": " + problem;
}

bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The first `chars` characters of a UTF-8 text.
std::string_view utf8Prefix(std::string_view s, int chars) {
    std::size_t i = 0;
    int n = 0;
    while (i < s.size()) {
        if (n == chars) break;
        ++i;
        while (i < s.size() && continuation(static_cast<unsigned char>(s[i])))
            ++i;
        ++n;
    }
    return s.substr(0, i);
}

// The value as the file holds it (composed, nothing that takes no place), without line breaks.
std::string clean(std::string_view v) {
    std::string s = text::normalizedForFile(v);
    for (char& c : s)
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    return s;
}
} // namespace

int utf8Length(std::string_view s) {
    return static_cast<int>(text::length(s));
}

FixedWidthError::FixedWidthError(const std::string& record, const std::string& field,
                                 const std::string& document, const std::string& problem)
    : Error(describe(record, field, document, problem)), record_(record), field_(field), document_(document) {
}

FixedRecord::FixedRecord(std::string record, std::string document)
    : record_(std::move(record)), document_(std::move(document)) {}

void FixedRecord::refuse(std::string_view field, const std::string& problem) const {
    throw FixedWidthError(record_, std::string(field), document_, problem);
}

void FixedRecord::append(const std::string& s, int chars) {
    line_ += s;
    length_ += chars;
}

FixedRecord& FixedRecord::text(std::string_view, std::string_view value, int width) {
    std::string s(utf8Prefix(clean(value), width));
    int n = utf8Length(s);
    append(s + std::string(static_cast<std::size_t>(width - n), ' '), width);
    return *this;
}

FixedRecord& FixedRecord::code(std::string_view field, std::string_view value, int width) {
    std::string s = clean(value);
    int n = utf8Length(s);
    if (n > width) refuse(field, fmt::format("\"{}\" não cabe em {} posições.", s, width));
    append(s + std::string(static_cast<std::size_t>(width - n), ' '), width);
    return *this;
}

FixedRecord& FixedRecord::digits(std::string_view field, std::string_view value, int width) {
    const std::string d = text::digitsOnly(value);
    if (static_cast<int>(d.size()) > width)
        refuse(field, fmt::format("\"{}\" tem mais de {} dígitos.", d, width));
    append(std::string(static_cast<std::size_t>(width) - d.size(), '0') + d, width);
    return *this;
}

FixedRecord& FixedRecord::number(std::string_view field, long long value, int width) {
    if (value < 0) refuse(field, fmt::format("valor negativo ({}) não é permitido.", value));
    std::string d = std::to_string(value);
    if (static_cast<int>(d.size()) > width)
        refuse(field, fmt::format("{} não cabe em {} posições.", d, width));
    append(std::string(static_cast<std::size_t>(width) - d.size(), '0') + d, width);
    return *this;
}

namespace {
// The amount in units of 10^-decimals, rounded half away from zero on the decimal value.
long double scaled(double value, int decimals) {
    return std::llround(roundHalfAway(value, decimals) * std::pow(10.0, decimals));
}
std::string amountText(double value, int decimals) {
    return fmt::format("{:.{}f}", std::fabs(roundHalfAway(value, decimals)), decimals);
}
} // namespace

FixedRecord& FixedRecord::amount(std::string_view field, double value, int width, int decimals) {
    long double units = scaled(value, decimals);
    if (units < 0) refuse(field, "valor negativo (" + amountText(value, decimals) + ") não é permitido.");
    std::string d = fmt::format("{:.0f}", static_cast<double>(units));
    if (static_cast<int>(d.size()) > width)
        refuse(field, fmt::format("{} não cabe em {} posições.", amountText(value, decimals), width));
    append(std::string(static_cast<std::size_t>(width) - d.size(), '0') + d, width);
    return *this;
}

FixedRecord& FixedRecord::signedAmount(std::string_view field, double value, int width, int decimals,
                                       char positiveSign) {
    long double units = scaled(value, decimals);
    std::string d = fmt::format("{:.0f}", static_cast<double>(units < 0 ? -units : units));
    if (static_cast<int>(d.size()) > width - 1)
        refuse(field, fmt::format("{} não cabe em {} posições.", amountText(value, decimals), width));
    append(std::string(1, units < 0 ? '-' : positiveSign) +
               std::string(static_cast<std::size_t>(width - 1) - d.size(), '0') + d,
           width);
    return *this;
}

FixedRecord& FixedRecord::date(std::string_view, std::optional<DateTime> value, std::string_view mask) {
    int width = static_cast<int>(mask.size());
    if (!value) {
        append(std::string(static_cast<std::size_t>(width), '0'), width);
        return *this;
    }
    append(formatDate(*value, mask), width);
    return *this;
}

FixedRecord& FixedRecord::blanks(std::string_view, int width) {
    append(std::string(static_cast<std::size_t>(width), ' '), width);
    return *this;
}

const std::string& FixedRecord::finish(int expectedLength) const {
    if (length_ != expectedLength)
        throw FixedWidthError(
            record_, "(registro)", document_,
            fmt::format("o registro tem {} posições em vez de {}.", length_, expectedLength));
    return line_;
}

} // namespace platform
