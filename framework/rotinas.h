#pragma once
// Unit Rotinas: plain helpers without database access (blank padding and trimming,
// month bounds, a null default for variants) and GravaLinhaRegistro, the row writer
// with which the generators turn the current row of a query into one delimited line.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/datetime.h"
#include "platform/core/textfile.h"
#include "platform/core/variant.h"

namespace platform::db {
class Field;
class Query;
} // namespace platform::db

// Accented letters and, position by position, the same letters without their marks.
extern const std::array<std::string_view, 38> LetrasAcentuadas;
extern const std::array<std::string_view, 38> LetrasSemAcento;
// Special characters (the asterisk and the diaeresis appear twice, as in the ERP's tables).
extern const std::array<std::string_view, 48> CaracteresEspeciais;
// "Janeiro" to "Dezembro".
extern const std::array<std::string_view, 12> NomesMeses;

// Blank helpers: the blank is the space character alone (tabs and other control
// characters are kept). Lengths count characters, not bytes.
std::string RetiraBrancosDireita(std::string_view texto);
std::string RetiraBrancosEsquerda(std::string_view texto);
std::string RetiraBrancos(std::string_view texto);
// The trimmed text followed by blanks up to `largura` characters; never cut.
std::string CompletaBrancos(std::string_view texto, int largura);
// `caractere` (one character, possibly more than one byte) repeated `quantidade` times.
std::string ReplicaCaractere(std::string_view caractere, int quantidade);
std::string ReplicaCaractere(char caractere, int quantidade);
std::string Espacos(int quantidade);

// A CPF as every window shows it ("258.369.147-37"): the mask of the fields that keep it as a
// number, and the form of a CPF kept or typed as its digits alone (a number that lost its leading
// zeros gets them back); any other text stays as it was typed.
inline constexpr const char* kMascaraCpf = "999.999.999-99;0;_";
std::string CpfFormatado(std::string_view cpf);

// Calendar date and time of day of a date-time.
void DecodificaDataHora(platform::DateTime data, std::uint16_t& ano, std::uint16_t& mes, std::uint16_t& dia,
                        std::uint16_t& hora, std::uint16_t& minuto, std::uint16_t& segundo,
                        std::uint16_t& milissegundo);
// 00:00 of the first and of the last day of the date's month.
platform::DateTime PrimeiroDiaMes(platform::DateTime data);
platform::DateTime UltimoDiaMes(platform::DateTime data);

// `valor` unless it is Null, else `padrao`.
platform::Variant NvlVariant(const platform::Variant& valor, const platform::Variant& padrao);

// Writes the current row of the open query `query` as one line of `arquivo`:
// - mode 1 writes the separator first;
// - counted form (`quantidade` > 0): the first `quantidade` fields, each followed by the
//   separator, except the last one in mode 0;
// - sentinel form (`quantidade` <= 0): the fields before the first one whose text is
//   exactly "#FIM#", each followed by the separator; a row without it raises
//   platform::Error before anything is written;
// - values are trimmed of blanks and control characters when the trimmed separator is
//   not empty and the mode is 1 or 9;
// - a separator inside a value becomes a blank, and the writer turns every control character
//   (CR, LF, tab, ...) into one, so a value never breaks the record;
// - the line ends with CR LF. A failed write raises platform::IoError.
// `texto`, when given, gives each field's text from its 0-based position and field (a number or a
// date in the form of the record's field); without it a field's text is its asString.
using TextoDoCampo = std::function<std::string(int indice, const platform::db::Field& campo)>;
void GravaLinhaRegistro(platform::db::Query& query, int quantidade, std::string_view separador,
                        platform::TextFileWriter& arquivo, int modo, const TextoDoCampo& texto = {});
