#pragma once
// The form of an adjustment code of the ICMS assessment (the EFD's table of adjustment codes of the
// assessment and its states' tables): eight characters, the state's two letters, the tax (third
// character: 0 ICMS, 1 ICMS ST, 2 DIFAL, 3 FCP), the kind of adjustment (fourth: 0 other debits,
// 1 credit reversals, 2 other credits, 3 debit reversals, 4 deductions, 5 special debits) and a
// number of four digits.
#include <optional>
#include <string>
#include <string_view>

// The tax the code must name (its third character), or none to accept any of the four.
enum class TributoCodigoAjuste { Qualquer, ICMS, ST, DIFAL, FCP };

// Why `codigo` is no adjustment code of that form (a message for the user naming the rule), or
// nothing when it is one. Blanks around the code are not part of it.
std::optional<std::string> ProblemaCodigoAjuste(std::string_view codigo,
                                                TributoCodigoAjuste tributo = TributoCodigoAjuste::Qualquer);
