#include "platform/report/format.h"

#include <cmath>

#include "platform/core/decimal.h"

namespace platform::report {

std::string formatValue(const Variant& value, std::string_view format, const NlsSettings& nls) {
    switch (value.type()) {
    case VarType::Null:
        return {};
    case VarType::Date: {
        DateTime d = value.asDateTime();
        if (!format.empty()) return formatDateTime(format, d, nls);
        bool hasTime = std::fabs(d.julian() - d.date().julian()) > 1e-9;
        return formatDateTime(hasTime ? "dd/mm/yyyy hh:nn:ss" : "dd/mm/yyyy", d, nls);
    }
    case VarType::String:
        return format.empty() ? value.asString() : formatMaskText(format, value.asString());
    case VarType::Boolean:
        return value.asBoolean() ? "True" : "False";
    default:
        break;
    }
    if (value.isNumeric()) {
        if (format.empty()) return floatToText(value.asFloat(), nls.decimalSep);
        return formatFloat(format, value.asFloat(), nls);
    }
    return value.asString();
}

} // namespace platform::report
