#pragma once
// Decimal rounding and the number text forms of the database and of the desktop toolkit.
#include <cstddef>
#include <cstdint>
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

// The double nearest to mantissa x 10^exponent, for |mantissa| < 2^53 and |exponent| <= 22: both
// are doubles without rounding, and one IEEE multiplication or division rounds correctly, to the
// double strtod reads from the decimal's digits. Outside those bounds the decimal is read as text.
double doubleOfDecimal(std::int64_t mantissa, int exponent);

// Truncates toward zero at the given decimal places (TRUNC of a number).
double truncDecimal(double value, int places = 0);

// The shortest decimal that reads back as `value`, as mantissa x 10^-scale with at most
// `maxScale` (and at most 12) decimals, found by arithmetic alone while |value| x 10^scale < 2^50:
// false where it cannot tell (more decimals, larger values, NaN and infinities), which the
// printed digits then answer. roundHalfAway, numberAtScale and truncDecimal give a value whose
// decimal has at most 15 digits and no more decimals than asked back as it is.
bool shortDecimal(double value, int maxScale, std::int64_t& mantissa, int& scale);

// An Oracle number format model (9 0 D G , . FM S MI) read once, for the many values written in
// one form: format() is TO_CHAR(number, mask), with "#" signs when the value is wider than the
// mask. An empty mask gives the Oracle default text of a number (TO_CHAR(n)). The characters of
// D and G are the given settings' at construction.
class NumberFormat {
public:
    // Raises platform::Error for an invalid model.
    explicit NumberFormat(std::string_view mask, const NlsSettings& nls = defaultNls());
    std::string format(double value) const;

private:
    enum class Sign { Default, LeadingS, TrailingS, TrailingMI };
    friend std::optional<double> parseNumber(std::string_view, std::string_view, const NlsSettings&);

    int width() const; // width of the text without FM

    bool plain_ = false;      // no model: TO_CHAR(n)
    char plainDecimal_ = ','; // the decimal character of TO_CHAR(n)
    bool fm_ = false;
    Sign sign_ = Sign::Default;
    // Integer part, left to right: '9' or '0' for a digit position, 'G' for a group separator.
    std::string integer_;
    std::string groupChars_; // the character printed for each 'G' in `integer_`, same order
    int intDigits_ = 0;
    int firstZero_ = -1; // digit index (from the left) of the first '0' in the integer part
    bool hasDecimal_ = false;
    char decimalChar_ = '.';
    std::string fraction_; // '9' or '0' per decimal place
};

// TO_CHAR(number, mask): NumberFormat(mask, nls).format(value).
std::string formatNumber(double value, std::string_view mask, const NlsSettings& nls = defaultNls());
// The number format of a mask read once for the thread's last masks (kFormatsKept of them) and
// the settings' decimal and group characters: a statement's TO_CHAR of every row. The reference
// holds until the thread asks for that many other masks.
constexpr std::size_t kFormatsKept = 8;
const NumberFormat& numberFormatOf(std::string_view mask, const NlsSettings& nls = defaultNls());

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
