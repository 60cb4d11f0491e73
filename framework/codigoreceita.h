#pragma once
// The form of a state's revenue code ("código de receita") of an obligation of the assessment
// (EFD E116 and E316 COD_REC, the state's payment slip): digits, and where the state's code carries
// a check digit, that digit after a hyphen (São Paulo's "046-2", the GNRE's "100102").
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Why `codigo` is no revenue code of that form within `limite` characters (a message for the user
// naming the field by its caption), or nothing when it is one or is empty (whether a code is
// required is the caller's rule). Blanks around the code are not part of it.
std::optional<std::string> ProblemaCodigoReceita(std::string_view codigo, std::string_view legenda,
                                                 std::size_t limite = 20);
