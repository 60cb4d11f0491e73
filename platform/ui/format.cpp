#include "platform/ui/format.h"

#include "platform/core/displayformat.h"
#include "platform/core/nls.h"

namespace platform::ui {

std::string formatFloat(std::string_view mask, double value, char decimalSep, char groupSep) {
    NlsSettings nls;
    nls.decimalSep = decimalSep;
    nls.groupSep = groupSep;
    return platform::formatFloat(mask, value, nls);
}

} // namespace platform::ui
