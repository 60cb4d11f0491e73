#pragma once
// Decimal rounding and the number text forms of the database and of the desktop toolkit.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/nls.h"

namespace platform {

// Rounds half away from zero on the decimal meaning of the value: 2.675 -> 2.68,
// -2.5 -> -3, 1.005 -> 1.01, 0.1 + 0.2 -> 0.3 at 2 places. Binary noise below the
// 15th significant digit does not decide a tie. Negative places round to tens, hundreds...
double roundHalfAway(double value, int places = 0);

// The value a NUMBER column of this scale stores: the decimal meaning of the value (its 15
// significant digits) rounded half away from zero at `scale` places, however many digits
// that rounding touches. 9999999999999.999 at 2 places is 10000000000000 (roundHalfAway
// keeps a value whose 15th digit lies left of the scale as it is, binary tail included).
double numberAtScale(double value, int scale);

// Truncates toward zero at the given decimal places (TRUNC of a number).
double truncDecimal(double value, int places = 0);

// TO_CHAR(number, mask) with an Oracle number format model
// (9 0 D G , . FM S MI, and "#" signs when the value is wider than the mask).
// An empty mask gives the Oracle default text of a number (TO_CHAR(n)).
std::string formatNumber(double value, std::string_view mask, const NlsSettings& nls = defaultNls());

// TO_NUMBER(text[, mask]): nullopt when the text is not a number.
std::optional<double> parseNumber(std::string_view text, std::string_view mask = {},
                                  const NlsSettings& nls = defaultNls());

// The desktop toolkit's text of a floating-point value: the shortest text that reads
// back, at most 15 significant digits, no group separator, the given decimal character
// (integral values give plain digits).
std::string floatToText(double value, char decimalSep = defaultNls().decimalSep);

// The reverse of floatToText: accepts an optional sign, digits, one decimal character
// and an exponent; surrounding blanks allowed. nullopt when it is not a number.
std::optional<double> textToFloat(std::string_view text, char decimalSep = defaultNls().decimalSep);

} // namespace platform
