#pragma once
// Text helpers of the whole system, on UTF-8 text: trimming as the desktop toolkit's Trim,
// upper and lower case that cover accented letters as the ERP's database does ("ação" is
// "AÇÃO"), and comparison and ordering without regard to case.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

// The length of the run of bytes at the start of `s` that are ASCII and, with `controls`, no
// control character (below 0x20, 0x7F), read eight at a time.
std::size_t asciiRun(std::string_view s, bool controls = false);

// Without the blanks and control characters (<= ' ') at both ends / at the start / at the end.
std::string_view trim(std::string_view s);
std::string_view trimLeft(std::string_view s);
std::string_view trimRight(std::string_view s);

// Upper / lower case of every letter, accented Latin letters included (à-þ, ÿ, Latin
// Extended-A); other characters and invalid bytes are kept as they are.
std::string upper(std::string_view s);
std::string lower(std::string_view s);
// Upper / lower case of the ASCII letters only (names of fields, keywords).
std::string upperAscii(std::string_view s);
std::string lowerAscii(std::string_view s);

// One character of a UTF-8 text at s[i], i advanced past it; an invalid byte comes back as
// itself (one byte), so text of another encoding passes through unchanged.
char32_t decodeAt(std::string_view s, std::size_t& i);
// Appends the code point `cp` to `out` in UTF-8.
void appendUtf8(std::string& out, char32_t cp);
// Upper / lower case of one code point (as upper() and lower()).
char32_t upperOf(char32_t cp);
char32_t lowerOf(char32_t cp);

// The ASCII digits of a text, in order (a CNPJ, a phone, a document number without its
// punctuation).
std::string digitsOnly(std::string_view s);

// The text of one field of a delimited record: every occurrence of the record's separator
// becomes a blank (a separator inside a field would split it in two); the file writer turns
// control characters into blanks as well. Without a separator the text is kept as it is.
std::string delimitedField(std::string_view value, std::string_view separator);

// Number of characters of a UTF-8 text (continuation bytes are not counted).
std::size_t length(std::string_view s);

// Equal without regard to case (accented letters included).
bool iequals(std::string_view a, std::string_view b);
// Ordering without regard to case: < 0, 0, > 0 (the toolkit's AnsiCompareText sign).
int compareText(std::string_view a, std::string_view b);
// A comparator for ordered containers keyed without regard to case.
struct CaseInsensitiveLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return compareText(a, b) < 0; }
};

} // namespace platform::text
