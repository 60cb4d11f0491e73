#include "platform/db/errors.h"

#include <fmt/format.h>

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

UnsupportedSqlError::UnsupportedSqlError(const std::string& construct, std::string statement)
    : DatabaseError(ora::InvalidSql, "invalid SQL statement: " + construct + " is not supported",
                    std::move(statement)),
      construct_(construct) {}

void raiseApplicationError(int code, const std::string& text) {
    if (code < 20000 || code > 20999) code = 20000;
    throw ApplicationError(code, text);
}

} // namespace platform::db
