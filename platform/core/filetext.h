#pragma once
// The form of a text that a file of a one-byte code page holds (the checked text writer, the
// fixed-width fields of the declarations and the SQL padding functions that build them).
#include <string>
#include <string_view>

namespace platform::text {

// The text as a file of a one-byte code page holds it, one character a byte, so that a field
// padded or cut to a width keeps it in the file: composed (Unicode NFC: "e" followed by the
// combining acute accent becomes "é"), without zero-width characters (zero-width space and
// joiners, direction marks, word joiner) and the byte order mark, and without a combining mark
// that composes with nothing. Fixed-width fields are counted after it; text of plain Latin-1
// letters comes back as it is, and an invalid byte stays one byte.
std::string normalizedForFile(std::string_view s);

} // namespace platform::text
