#include "platform/db/errors.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/decimal.h"

namespace platform::db {

namespace {
std::string fullText(int code, const std::string& text) {
    return fmt::format("ORA-{:05d}: {}", code, text);
}
} // namespace

DatabaseError::DatabaseError(int code, const std::string& text, std::string statement, std::string native)
    : platform::Error(fullText(code, text)), code_(code), text_(text), statement_(std::move(statement)),
      native_(std::move(native)) {}

std::string DatabaseError::oraCode() const {
    return fmt::format("ORA-{:05d}", code_);
}

std::string DatabaseError::technicalDetail() const {
    std::string s = what();
    if (!native_.empty()) s += "\nEngine: " + native_;
    if (!statement_.empty()) s += "\nStatement:\n" + statement_;
    return s;
}

std::string FieldValueTooLarge::limitText(const DatabaseError::ColumnLimit& limit) {
    if (limit.length > 0)
        return fmt::format("{} {}", limit.length, limit.length == 1 ? "caractere" : "caracteres");
    // The largest value of NUMBER(p,s): p - s nines before the decimal character, s after.
    const int whole = limit.precision - limit.scale;
    std::string mask = "FM";
    for (int i = std::max(whole, 1); i > 0; --i) {
        mask += whole > 0 ? '9' : '0';
        if (i > 1 && (i - 1) % 3 == 0) mask += 'G';
    }
    if (limit.scale > 0) mask += 'D' + std::string(static_cast<std::size_t>(limit.scale), '9');
    double largest = 0;
    for (int i = 0; i < whole; ++i)
        largest = largest * 10 + 9;
    double unit = 1;
    for (int i = 0; i < limit.scale; ++i) {
        unit /= 10;
        largest += 9 * unit;
    }
    return platform::formatNumber(largest, mask);
}

FieldValueTooLarge::FieldValueTooLarge(std::string caption, const DatabaseError& cause)
    : platform::Error(
          fmt::format("O campo \"{}\" aceita no máximo {}.", caption, limitText(cause.columnLimit()))),
      caption_(std::move(caption)), limit_(cause.columnLimit()), detail_(cause.technicalDetail()) {}

UnsupportedSqlError::UnsupportedSqlError(const std::string& construct, std::string statement)
    : DatabaseError(ora::InvalidSql, "invalid SQL statement: " + construct + " is not supported",
                    std::move(statement)),
      construct_(construct) {}

void raiseApplicationError(int code, const std::string& text) {
    if (code < 20000 || code > 20999) code = 20000;
    throw ApplicationError(code, text);
}

} // namespace platform::db
