#include "platform/core/variant.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace platform {

namespace {

bool isIntegerType(VarType t) {
    return t == VarType::Smallint || t == VarType::Integer || t == VarType::Byte || t == VarType::Int64 ||
           t == VarType::Boolean;
}

bool isFloatType(VarType t) {
    return t == VarType::Single || t == VarType::Double || t == VarType::Currency || t == VarType::Date;
}

// A numeric text with the workstation's decimal character, or with a full stop.
std::optional<double> textNumber(std::string_view s) {
    const char sep = defaultNls().decimalSep;
    if (auto v = textToFloat(s, sep)) return v;
    if (sep != '.') return textToFloat(s, '.');
    return std::nullopt;
}

std::int64_t toInt64Checked(double v, const std::string& shown) {
    const double r = roundHalfAway(v, 0);
    if (!std::isfinite(r) || r < -9223372036854775808.0 || r >= 9223372036854775808.0)
        throw Error("'" + shown + "' is not a valid integer value");
    return static_cast<std::int64_t>(r);
}

} // namespace

const char* Variant::typeName(VarType t) {
    switch (t) {
    case VarType::Null:
        return "Null";
    case VarType::Smallint:
        return "Smallint";
    case VarType::Integer:
        return "Integer";
    case VarType::Byte:
        return "Byte";
    case VarType::Int64:
        return "Int64";
    case VarType::Single:
        return "Single";
    case VarType::Double:
        return "Double";
    case VarType::Currency:
        return "Currency";
    case VarType::Date:
        return "Date";
    case VarType::String:
        return "String";
    case VarType::Boolean:
        return "Boolean";
    }
    return "Unknown";
}

Variant Variant::smallint(int v) {
    if (v < -32768 || v > 32767) throw Error(std::to_string(v) + " is out of the Smallint range");
    Variant r(v);
    r.type_ = VarType::Smallint;
    return r;
}

Variant Variant::byte(int v) {
    if (v < 0 || v > 255) throw Error(std::to_string(v) + " is out of the Byte range");
    Variant r(v);
    r.type_ = VarType::Byte;
    return r;
}

Variant Variant::single(float v) {
    Variant r(static_cast<double>(v));
    r.type_ = VarType::Single;
    return r;
}

Variant Variant::currency(double v) {
    Variant r(roundHalfAway(v, 4));
    r.type_ = VarType::Currency;
    return r;
}

bool Variant::isNumeric() const {
    return type_ == VarType::Smallint || type_ == VarType::Integer || type_ == VarType::Byte ||
           type_ == VarType::Int64 || type_ == VarType::Single || type_ == VarType::Double ||
           type_ == VarType::Currency;
}

std::string Variant::asString() const {
    switch (type_) {
    case VarType::Null:
        return {};
    case VarType::Smallint:
    case VarType::Integer:
    case VarType::Byte:
    case VarType::Int64:
        return std::to_string(std::get<std::int64_t>(value_));
    case VarType::Boolean:
        return std::get<std::int64_t>(value_) ? "True" : "False";
    case VarType::Single: {
        // The shortest text of the single-precision value, not of its widened double.
        char buf[32];
        const auto f = static_cast<float>(std::get<double>(value_));
        auto res = std::to_chars(buf, buf + sizeof buf, f);
        double d = 0;
        std::from_chars(buf, res.ptr, d);
        return floatToText(d, defaultNls().decimalSep);
    }
    case VarType::Double:
    case VarType::Currency:
        return floatToText(std::get<double>(value_), defaultNls().decimalSep);
    case VarType::Date: {
        const DateTime d = DateTime::fromJulian(std::get<double>(value_));
        const CivilDateTime c = d.civil();
        const bool hasTime = c.hour || c.minute || c.second || c.millisecond;
        return formatDate(d, hasTime ? "DD/MM/YYYY HH24:MI:SS" : "DD/MM/YYYY");
    }
    case VarType::String:
        return std::get<std::string>(value_);
    }
    return {};
}

std::int64_t Variant::asInt64() const {
    if (type_ == VarType::Null) return 0;
    if (isIntegerType(type_)) return std::get<std::int64_t>(value_);
    if (isFloatType(type_)) return toInt64Checked(std::get<double>(value_), asString());
    const std::string& s = std::get<std::string>(value_);
    const std::string_view t = text::trim(s);
    std::int64_t v = 0;
    std::string_view digits = t;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (!digits.empty() && res.ec == std::errc() && res.ptr == digits.data() + digits.size()) return v;
    if (auto f = textNumber(t)) return toInt64Checked(*f, s);
    throw Error("'" + s + "' is not a valid integer value");
}

double Variant::asFloat() const {
    if (type_ == VarType::Null) return 0.0;
    if (isIntegerType(type_)) return static_cast<double>(std::get<std::int64_t>(value_));
    if (isFloatType(type_)) return std::get<double>(value_);
    const std::string& s = std::get<std::string>(value_);
    if (auto v = textNumber(s)) return *v;
    throw Error("'" + s + "' is not a valid floating point value");
}

bool Variant::asBoolean() const {
    if (type_ == VarType::Null) return false;
    if (isIntegerType(type_)) return std::get<std::int64_t>(value_) != 0;
    if (isFloatType(type_)) return std::get<double>(value_) != 0.0;
    const std::string& s = std::get<std::string>(value_);
    const std::string_view t = text::trim(s);
    if (text::iequals(t, "true")) return true;
    if (text::iequals(t, "false")) return false;
    if (auto v = textNumber(t)) return *v != 0.0;
    throw Error("'" + s + "' is not a valid boolean value");
}

DateTime Variant::asDateTime() const {
    switch (type_) {
    case VarType::Null:
        return DateTime();
    case VarType::Boolean:
        throw Error("A Boolean value cannot be converted into a date");
    case VarType::String: {
        const std::string& s = std::get<std::string>(value_);
        if (auto d = parseDate(s, "DD/MM/YYYY HH24:MI:SS")) return *d;
        throw Error("'" + s + "' is not a valid date");
    }
    default:
        return DateTime::fromJulian(asFloat());
    }
}

bool Variant::operator==(const Variant& o) const {
    if (type_ == VarType::Null || o.type_ == VarType::Null) return type_ == o.type_;
    if (type_ == VarType::String && o.type_ == VarType::String)
        return std::get<std::string>(value_) == std::get<std::string>(o.value_);
    if (type_ == VarType::String || o.type_ == VarType::String) {
        const Variant& text = type_ == VarType::String ? *this : o;
        const Variant& other = type_ == VarType::String ? o : *this;
        const std::string& s = std::get<std::string>(text.value_);
        if (other.type_ == VarType::Boolean) return text::iequals(text::trim(s), other.asString());
        if (other.type_ == VarType::Date) return s == other.asString();
        const auto v = textNumber(s);
        return v && *v == other.asFloat();
    }
    if (isIntegerType(type_) && isIntegerType(o.type_)) {
        if (type_ == VarType::Boolean || o.type_ == VarType::Boolean) return asBoolean() == o.asBoolean();
        return std::get<std::int64_t>(value_) == std::get<std::int64_t>(o.value_);
    }
    return asFloat() == o.asFloat();
}

} // namespace platform
