#pragma once
// The toolkit's FormatFloat: number masks of the windows and of the grid's summaries.
//   "0"   a digit, always shown          "#"  a digit, shown when significant
//   "."   the decimal point (the first)  ","  group thousands
//   "..." or '...'  literal text; any other character is literal too
//   "pos;neg;zero"  sections for positive, negative and zero values
// Examples with Brazilian settings: ",0" 1234567 -> "1.234.567"; "#,##0.00" 1234.5 ->
// "1.234,50"; "Total:,0" 12 -> "Total:12". An empty mask gives the plain float text.
// The rules are those of platform::formatFloat (platform/core/displayformat.h); the windows
// pass the separators themselves instead of the session's settings.
#include <string>
#include <string_view>

namespace platform::ui {

std::string formatFloat(std::string_view mask, double value, char decimalSep = ',', char groupSep = '.');

} // namespace platform::ui
