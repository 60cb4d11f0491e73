#pragma once
// Display formats in the desktop toolkit's notation, shared by the windows, the grid's
// summaries and the report fields: number formats ("#,0.00", ",0.00;-,0.00", "###,000",
// "Total:,0"), date-time formats ("dd/mm/yyyy hh:nn") and edit masks of texts
// ("99.999.999/9999-99;0;_").
#include <string>
#include <string_view>

#include "platform/core/datetime.h"
#include "platform/core/nls.h"

namespace platform {

// FormatFloat: up to three sections "positive;negative;zero". "0" is a digit always shown,
// "#" a digit shown when significant, the first "." the decimal character, a "," in the
// number the group separator; quoted text and other characters are copied. Rounds half
// away from zero on the decimal value. A negative value without its own section gets "-"
// before its digits unless it rounds to zero; the zero section applies when the value
// rounds to zero under the first section. An empty format gives the plain text of the value.
std::string formatFloat(std::string_view format, double value, const NlsSettings& nls = defaultNls());

// The decimal places of a number format's first section ("#,##0.00" 2, ",0" 0); -1 when
// the format holds no digit placeholder (empty, or a date or text format).
int formatDecimals(std::string_view format);

// The value as the format shows it, as a number: rounded half away from zero to the format's
// decimals; without decimals in the format, to 15 significant digits (what a value read back
// from its text holds), so no binary noise of a sum survives.
double roundToFormat(std::string_view format, double value);

// FormatDateTime: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz am/pm, "/" and
// ":" as the date and time separators, quoted literals; "m" right after an hour is minutes.
std::string formatDateTime(std::string_view format, DateTime value, const NlsSettings& nls = defaultNls());

// FormatMaskText: places a stored text into an edit mask "mask;keepLiterals;blank".
// With keepLiterals "0" the text holds only the characters typed (digits of a CNPJ) and
// the mask's literals are inserted; with "1" the text already holds them. An empty text
// gives an empty result; characters beyond the mask are kept at the end.
std::string formatMaskText(std::string_view mask, std::string_view text);

} // namespace platform
