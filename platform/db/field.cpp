#include "platform/db/field.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "platform/core/decimal.h"
#include "platform/core/displayformat.h"
#include "platform/core/errors.h"
#include "platform/db/connection.h"
#include "platform/db/internal.h"
#include "platform/db/query.h"

namespace platform::db {

Field::Field(Query& owner, int index, std::string name, FieldType type, int size)
    : owner_(&owner), index_(index), name_(std::move(name)), type_(type), size_(size) {}

int Field::displayWidth() const {
    if (displayWidth_ > 0) return displayWidth_;
    switch (type_) {
    case FieldType::String:
        return size_ > 0 ? size_ : 20;
    case FieldType::Integer:
        return 10;
    case FieldType::Float:
        return 15;
    case FieldType::DateTime:
        return 10;
    default:
        return 20;
    }
}

bool Field::isNull() const {
    return owner_->fieldIsNull(index_);
}
Variant Field::value() const {
    return owner_->fieldValue(index_);
}
std::string Field::asString() const {
    return owner_->fieldText(index_);
}
namespace {

// A text as an integer: whole digits, or a number without a fraction in the session's form
// ("15", "15,0"); "1,9" or a value beyond 64 bits is refused, never rounded or wrapped.
std::int64_t integerOfText(const std::string& s, char decimalSep) {
    std::string_view t = s;
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front())))
        t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back())))
        t.remove_suffix(1);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    std::int64_t v = 0;
    auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    if (!t.empty() && res.ec == std::errc() && res.ptr == t.data() + t.size()) return v;
    auto d = platform::textToFloat(s, decimalSep);
    if (!d || *d != std::floor(*d)) throw platform::Error("'" + s + "' is not a valid integer value");
    return Variant(*d).asInt64(); // range-checked
}

} // namespace

std::int64_t Field::asInt64() const {
    Variant v = value();
    if (v.isNull()) return 0;
    if (v.isString()) return integerOfText(v.asString(), owner_->connection().nls().decimalSep);
    return v.asInt64(); // the variant's checked conversion: half away from zero, range-checked
}
int Field::asInteger() const {
    std::int64_t v = asInt64();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw platform::Error("'" + asString() + "' is not a valid integer value");
    return static_cast<int>(v);
}
double Field::asFloat() const {
    Variant v = value();
    if (v.isNull()) return 0;
    if (v.isString()) {
        auto d = platform::textToFloat(v.asString(), owner_->connection().nls().decimalSep);
        if (!d) d = platform::textToFloat(v.asString(), '.');
        if (!d) throw platform::Error("'" + v.asString() + "' is not a valid floating point value");
        return *d;
    }
    if (v.isDate()) return v.asDateTime().julian();
    return v.asFloat();
}
bool Field::asBoolean() const {
    Variant v = value();
    if (v.isNull()) return false;
    if (v.isString()) {
        std::string u = detail::upper(v.asString());
        return u == "TRUE" || u == "T" || u == "S" || u == "Y" || u == "1";
    }
    return v.asFloat() != 0;
}
DateTime Field::asDateTime() const {
    Variant v = value();
    if (v.isNull()) return DateTime();
    if (v.isString()) {
        const NlsSettings& nls = owner_->connection().nls();
        if (auto d = platform::parseDate(v.asString(), nls.dateFormat, nls)) return *d;
        if (auto d = platform::parseDate(v.asString(), "DD/MM/YYYY HH24:MI:SS", nls)) return *d;
        throw platform::Error("'" + v.asString() + "' is not a valid date");
    }
    if (v.isDate()) return v.asDateTime();
    return DateTime::fromJulian(v.asFloat());
}

void Field::setDisplayFormat(std::string f) {
    if (f == displayFormat_) return;
    displayFormat_ = std::move(f);
    owner_->fieldDisplayChanged(*this);
}

namespace {

// The digit places of an edit mask ("999.999.999-99;0;_"); 0 for a number format, which has no
// "9" (its digits are "0" and "#").
int editMaskDigits(std::string_view format) {
    const std::string_view pattern = format.substr(0, format.find(';'));
    if (pattern.find('9') == std::string_view::npos ||
        pattern.find_first_of("\"'#,") != std::string_view::npos)
        return 0;
    int digits = 0;
    for (char c : pattern)
        digits += c == '9' || c == '0';
    return digits;
}

} // namespace

std::string Field::displayText() const {
    if (displayFormat_.empty() || isNull()) return asString();
    // Display formats are in the desktop toolkit's notation, one implementation in the core.
    const NlsSettings& nls = owner_->connection().nls();
    if (type_ == FieldType::DateTime) return platform::formatDateTime(displayFormat_, asDateTime(), nls);
    if (type_ == FieldType::Float || type_ == FieldType::Integer) {
        // A number kept for its digits (a CPF) shown through an edit mask, zeros first.
        if (const int places = editMaskDigits(displayFormat_); places > 0) {
            std::string digits = std::to_string(std::llabs(asInt64()));
            if (static_cast<int>(digits.size()) < places)
                digits.insert(0, static_cast<std::size_t>(places) - digits.size(), '0');
            return platform::formatMaskText(displayFormat_, digits);
        }
        return platform::formatFloat(displayFormat_, asFloat(), nls);
    }
    return asString();
}

Variant Field::oldValue() const {
    return owner_->fieldOldValue(index_);
}

void Field::setValue(const Variant& v) {
    Variant x = v;
    const NlsSettings& nls = owner_->connection().nls();
    if (x.isString() && !x.asString().empty()) {
        const std::string s = x.asString();
        if (type_ == FieldType::Integer || type_ == FieldType::Float) {
            if (type_ == FieldType::Integer) {
                x = Variant(integerOfText(s, nls.decimalSep));
            } else {
                auto d = platform::textToFloat(s, nls.decimalSep);
                if (!d) throw platform::Error("'" + s + "' is not a valid floating point value");
                x = Variant(*d);
            }
        } else if (type_ == FieldType::DateTime) {
            auto d = platform::parseDate(s, nls.dateFormat, nls);
            if (!d) d = platform::parseDate(s, "DD/MM/YYYY HH24:MI:SS", nls);
            if (!d) throw platform::Error("'" + s + "' is not a valid date");
            x = Variant(*d);
        }
    } else if (type_ == FieldType::DateTime && x.isNumeric()) {
        x = Variant(DateTime::fromJulian(x.asFloat()));
    } else if (type_ == FieldType::String && (x.isNumeric() || x.isDate())) {
        x = Variant(x.isDate()
                        ? platform::formatDate(x.asDateTime(), nls.dateFormat, nls)
                        : (x.type() == VarType::Double ? platform::floatToText(x.asFloat(), nls.decimalSep)
                                                       : std::to_string(x.asInt64())));
    }
    owner_->setFieldValue(index_, x);
}
void Field::setAsString(std::string_view v) {
    setValue(v.empty() ? Variant() : Variant(std::string(v)));
}
void Field::setAsInteger(std::int64_t v) {
    setValue(Variant(v));
}
void Field::setAsFloat(double v) {
    setValue(Variant(v));
}
void Field::setAsDateTime(DateTime v) {
    setValue(Variant(v));
}
void Field::setAsBoolean(bool v) {
    setValue(Variant(static_cast<std::int64_t>(v ? 1 : 0)));
}
void Field::clear() {
    setValue(Variant());
}
bool Field::modified() const {
    return owner_->fieldModified(index_);
}

} // namespace platform::db
