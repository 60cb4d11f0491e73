#include "platform/db/params.h"

#include "platform/core/errors.h"
#include "platform/db/internal.h"
#include "platform/db/query.h"

namespace platform::db {

std::string_view fieldTypeName(FieldType t) {
    switch (t) {
    case FieldType::String:
        return "String";
    case FieldType::Memo:
        return "Memo";
    case FieldType::Integer:
        return "Integer";
    case FieldType::Float:
        return "Float";
    case FieldType::DateTime:
        return "DateTime";
    case FieldType::Blob:
        return "Blob";
    case FieldType::Boolean:
        return "Boolean";
    default:
        return "Unknown";
    }
}

void Param::setValue(const Variant& v) {
    if (v.isString() && v.asString().empty())
        value_ = Variant();
    else
        value_ = v;
    bound_ = true;
}
void Param::setAsString(std::string_view v) {
    dataType_ = FieldType::String;
    setValue(v.empty() ? Variant() : Variant(std::string(v)));
}
void Param::setAsInteger(std::int64_t v) {
    dataType_ = FieldType::Integer;
    setValue(Variant(v));
}
void Param::setAsFloat(double v) {
    dataType_ = FieldType::Float;
    setValue(Variant(v));
}
void Param::setAsDateTime(DateTime v) {
    dataType_ = FieldType::DateTime;
    setValue(Variant(v));
}
void Param::setAsBoolean(bool v) {
    dataType_ = FieldType::Boolean;
    setValue(Variant(v));
}
void Param::clear() {
    value_ = Variant();
    bound_ = true;
}

Param& Params::operator[](int i) {
    if (i < 0 || i >= count()) throw platform::Error("List index out of bounds (" + std::to_string(i) + ")");
    return items_[static_cast<size_t>(i)];
}
const Param& Params::operator[](int i) const {
    if (i < 0 || i >= count()) throw platform::Error("List index out of bounds (" + std::to_string(i) + ")");
    return items_[static_cast<size_t>(i)];
}
Param* Params::findParam(std::string_view name) {
    for (auto& p : items_)
        if (detail::iequals(p.name(), name)) return &p;
    return nullptr;
}
const Param* Params::findParam(std::string_view name) const {
    for (auto& p : items_)
        if (detail::iequals(p.name(), name)) return &p;
    return nullptr;
}
Param& Params::paramByName(std::string_view name) {
    if (auto* p = findParam(name)) return *p;
    throw platform::Error("Parameter '" + std::string(name) + "' not found");
}
const Param& Params::paramByName(std::string_view name) const {
    if (auto* p = findParam(name)) return *p;
    throw platform::Error("Parameter '" + std::string(name) + "' not found");
}
Param& Params::add(std::string_view name, ParamType type) {
    if (auto* p = findParam(name)) return *p;
    items_.emplace_back(std::string(name), type);
    return items_.back();
}
Param& Params::set(std::string_view name, const Variant& value) {
    Param& p = add(name);
    p.setValue(value);
    return p;
}
void assignParams(Params& target, const Params& source) {
    if (&target == &source) return;
    for (int i = 0; i < target.count(); ++i) {
        Param& t = target[i];
        const Param* s = source.findParam(t.name());
        if (!s) continue;
        if (s->dataType() != FieldType::Unknown || s->bound()) t.setDataType(s->dataType());
        if (s->paramType() != ParamType::Unknown) t.setParamType(s->paramType());
        if (s->bound()) t.setValue(s->value());
    }
}

void assignParams(Query& target, const Params& source) {
    assignParams(target.params(), source);
}

std::vector<std::string> Params::names() const {
    std::vector<std::string> v;
    for (auto& p : items_)
        v.push_back(p.name());
    return v;
}

} // namespace platform::db
