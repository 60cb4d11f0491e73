#pragma once
// Text routines of the ERP database's own functions (OBRIX.TIRA_ACENTO, OBRIX.SO_NUMERO, ...)
// and the check digits of CNPJ and CPF. Text is UTF-8.
#include <string>
#include <string_view>

namespace erpdb::text {

// OBRIX.TIRA_ACENTO: each accented Latin letter becomes its plain letter ("Ç" "C", "ã" "a",
// "º" "o", "ª" "a"); everything else is kept.
std::string tiraAcento(std::string_view s);
// OBRIX.SO_NUMERO: the digits, in order.
std::string soNumero(std::string_view s);
// OBRIX.SO_CARACTER: every character that is not a digit, in order.
std::string soCaracter(std::string_view s);
// OBRIX.RETIRA_ESPACOS: blanks, tabs and line breaks squeezed: none at the ends, one blank
// where a run of them stood between words.
std::string retiraEspacos(std::string_view s);
// OBRIX.RETIRA_ESPACOS_ENTER: the text without any blank, tab, carriage return or line feed.
std::string retiraEspacosEnter(std::string_view s);
// OBRIX.FORMATA_CNPJ: 14 digits as "99.999.999/9999-99", 11 digits as "999.999.999-99"
// (punctuation in the input ignored); any other text is returned trimmed.
std::string formataCnpj(std::string_view s);
// OBRIX.FORMATA_RG_INSCRICAO: a legal person's state registration in its state's usual mask
// (SP "999.999.999.999", MS "99.999.999-9", MT "9999999999-9", SC "999.999.999", BA
// "999999-99"/"9999999-99", PA "99-999999-9"; other states as digits); "ISENTO", a natural
// person's document and a registration that does not fit the mask are returned trimmed.
std::string formataRgInscricao(std::string_view registration, std::string_view tipoPessoa,
                               std::string_view uf);
// OBRIX_FIS.FORMATA_LOGRADOURO: part "T" the street type ("RUA", "AV"...; empty when the
// address does not start with one), "L" the street name (without type and number), "N" the
// number (the digits after the comma, or "SN").
std::string formataLogradouro(std::string_view address, std::string_view part);

// Check digits (modulo 11) of a CNPJ base of 12 digits and of a CPF base of 9 digits.
std::string cnpjCheckDigits(std::string_view base12);
std::string cpfCheckDigits(std::string_view base9);
// Whether the digits of the text form a CNPJ (14) / CPF (11) with valid check digits
// (punctuation ignored; a repeated digit such as "11111111111" is not a valid CPF).
bool isValidCnpj(std::string_view s);
bool isValidCpf(std::string_view s);

} // namespace erpdb::text
