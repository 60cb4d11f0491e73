#pragma once
// Display formats of report fields, in the desktop toolkit's notation: the number,
// date-time and edit-mask formats of platform/core/displayformat.h, and the text a field
// shows for a value of any type.
#include <string>
#include <string_view>

#include "platform/core/datetime.h"
#include "platform/core/displayformat.h"
#include "platform/core/nls.h"
#include "platform/core/variant.h"

namespace platform::report {

using platform::formatDateTime;
using platform::formatFloat;
using platform::formatMaskText;

// The text a report field shows for a value: numbers by formatFloat, dates by
// formatDateTime (no format: the session's short date, plus the time when there is one),
// texts through the edit mask when one is given. Null gives "".
std::string formatValue(const Variant& value, std::string_view format, const NlsSettings& nls = defaultNls());

} // namespace platform::report
