#pragma once
// The value type the windows, the routines and the database layer pass around,
// with the conversions of the desktop toolkit's variant.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/core/datetime.h"

namespace platform {

enum class VarType { Null, Smallint, Integer, Byte, Int64, Single, Double, Currency, Date, String, Boolean };

class Variant {
public:
    Variant() = default; // Null
    Variant(int v) : type_(VarType::Integer), value_(static_cast<std::int64_t>(v)) {}
    Variant(std::int64_t v) : type_(VarType::Int64), value_(v) {}
    // The other integer types at least as wide as int (long long, unsigned, size_t...) as
    // Int64, so that a database integer of any width converts without ambiguity. Narrower
    // ones promote to int; characters are no numbers.
    template <typename T, std::enable_if_t<std::is_integral_v<T> && sizeof(T) >= sizeof(int) &&
                                               !std::is_same_v<T, bool> && !std::is_same_v<T, int> &&
                                               !std::is_same_v<T, std::int64_t> &&
                                               !std::is_same_v<T, char32_t> && !std::is_same_v<T, wchar_t>,
                                           int> = 0>
    Variant(T v) : type_(VarType::Int64), value_(static_cast<std::int64_t>(v)) {}
    Variant(double v) : type_(VarType::Double), value_(v) {}
    Variant(bool v) : type_(VarType::Boolean), value_(static_cast<std::int64_t>(v)) {}
    Variant(const char* v) : type_(VarType::String), value_(std::string(v)) {}
    Variant(std::string v) : type_(VarType::String), value_(std::move(v)) {}
    Variant(std::string_view v) : type_(VarType::String), value_(std::string(v)) {}
    Variant(DateTime v) : type_(VarType::Date), value_(v.julian()) {}

    static Variant null() { return {}; }
    static Variant smallint(int v);
    static Variant byte(int v);
    static Variant single(float v);
    static Variant currency(double v); // kept at 4 decimal places, as the toolkit's currency

    VarType type() const { return type_; }
    bool isNull() const { return type_ == VarType::Null; }
    bool isNumeric() const; // any integer, float or currency type
    bool isString() const { return type_ == VarType::String; }
    bool isDate() const { return type_ == VarType::Date; }

    // Conversions. A Null gives "", 0, 0.0, false or day 0. A text that is no number
    // raises platform::Error ("'x' is not a valid floating point value" style).
    std::string asString() const; // numbers in floatToText form with the workstation's decimal character
    std::int64_t asInt64() const;
    int asInteger() const { return static_cast<int>(asInt64()); }
    double asFloat() const;
    bool asBoolean() const;
    DateTime asDateTime() const;

    // Equality as the toolkit compares variants: Null equals Null only; numbers by value;
    // texts exactly; a number and a numeric text by value.
    bool operator==(const Variant& o) const;

    // The name of a type tag ("Null", "Integer", "String"...), for messages.
    static const char* typeName(VarType t);

private:
    VarType type_ = VarType::Null;
    std::variant<std::monostate, std::int64_t, double, std::string> value_;
};

} // namespace platform
