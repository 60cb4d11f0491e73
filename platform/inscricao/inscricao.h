#pragma once

// State registration (inscrição estadual) check digits of the 27 Brazilian
// states. The rules are the ones each state's finance secretariat publishes
// for the interstate information system; the shared library "DllInscE32.Dll"
// exports them to the module as `ConsisteInscricaoEstadual`.
//
// A registration is accepted with or without its separators ('.', '-', '/')
// and with blanks around it; any other character (a letter, "ISENTO", an
// accented byte) makes it invalid. São Paulo's rural-producer form starts
// with the letter 'P' (either case).

#include <optional>
#include <string>
#include <string_view>

namespace platform::inscricao {

// The values are those `ConsisteInscricaoEstadual` returns.
enum class Result : int {
    Valid = 0,
    Invalid = 1,
    BadArguments = 2, // unknown state, or an empty (or blank) registration
};

// Checks `registration` against the rules of `state` (the two-letter code,
// case-insensitive, blanks around it ignored).
Result check(std::string_view registration, std::string_view state);

// True when `state` is one of the 27 two-letter codes (case-insensitive).
bool isKnownState(std::string_view state);

// Completes a base number with its check digits: `base` is the registration
// without its check digits (separators allowed); for São Paulo, whose check
// digits are the ninth and the twelfth, "1100424911" gives "110042490114".
// Where a state has more than one form the length of the base
// chooses it (BA 6 or 7 digits, PE 7 or 13, RO 8 or 13, RN 8 or 9, TO 8 or 10,
// SP 10 digits or "P" + 11 digits). Returns the plain registration (digits,
// and the leading "P" of the rural form), or nothing when the base does not
// fit a form of the state (wrong length, prefix or category digits).
std::optional<std::string> completeCheckDigits(std::string_view state, std::string_view base);

} // namespace platform::inscricao
