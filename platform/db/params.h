#pragma once
// Parameters of a statement (":name" in the SQL), bound by name or by position.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/core/variant.h"
#include "platform/db/types.h"

namespace platform::db {

class Param {
public:
    Param() = default;
    explicit Param(std::string name, ParamType type = ParamType::Unknown)
        : name_(std::move(name)), paramType_(type) {}

    const std::string& name() const { return name_; }
    ParamType paramType() const { return paramType_; }
    void setParamType(ParamType t) { paramType_ = t; }
    // The declared data type (set by the setters below or by setDataType). Unknown: bound as the
    // value's own type.
    FieldType dataType() const { return dataType_; }
    void setDataType(FieldType t) { dataType_ = t; }

    // Value. An empty text is bound as NULL (the database treats '' as NULL).
    const Variant& value() const { return value_; }
    void setValue(const Variant& v);
    void setAsString(std::string_view v); // dataType String
    void setAsInteger(std::int64_t v);    // dataType Integer
    void setAsFloat(double v);            // dataType Float
    void setAsDateTime(DateTime v);       // dataType DateTime
    void setAsBoolean(bool v);            // bound as 1/0
    void clear();                         // Null, keeps the data type
    bool isNull() const { return value_.isNull(); }
    // True once a value was assigned (also a Null one through setValue/clear).
    bool bound() const { return bound_; }

    std::string asString() const { return value_.asString(); }
    std::int64_t asInteger() const { return value_.asInt64(); }
    double asFloat() const { return value_.asFloat(); }
    DateTime asDateTime() const { return value_.asDateTime(); }

private:
    std::string name_;
    ParamType paramType_ = ParamType::Unknown;
    FieldType dataType_ = FieldType::Unknown;
    Variant value_;
    bool bound_ = false;
};

// An ordered list of parameters; names are matched without regard to case. A name appears once
// even when the SQL repeats it. References stay valid while the list lives (deque storage).
class Params {
public:
    int count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    Param& operator[](int i);
    const Param& operator[](int i) const;
    // Raises platform::Error "Parameter 'x' not found" when absent.
    Param& paramByName(std::string_view name);
    const Param& paramByName(std::string_view name) const;
    [[nodiscard]] Param* findParam(std::string_view name);
    [[nodiscard]] const Param* findParam(std::string_view name) const;
    // Adds (or returns the existing) parameter of that name.
    Param& add(std::string_view name, ParamType type = ParamType::Unknown);
    // Convenience: add-or-find and set the value.
    Param& set(std::string_view name, const Variant& value);
    void clear() { items_.clear(); }
    // Names in order.
    std::vector<std::string> names() const;

private:
    std::deque<Param> items_;
};

class Query;

// Copies into each parameter of `target` the value, the data type and the direction of the
// parameter of `source` with the same name (without regard to case). A source parameter never
// assigned (bound() false) gives only its data type and direction, when known; target parameters
// that `source` lacks keep theirs, and source parameters the target lacks are ignored. The one way
// to carry parameter values over to a query whose SQL changed, or to another query.
void assignParams(Params& target, const Params& source);
void assignParams(Query& target, const Params& source);

} // namespace platform::db
