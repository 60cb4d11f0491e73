#include "framework/rotinas.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/datetime.h"
#include "platform/core/displayformat.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/query.h"

const std::array<std::string_view, 38> LetrasAcentuadas = {
    "á", "à", "ã", "â", "ä", "Á", "À", "Ã", "Â", "Ä", "é", "è", "É", "È", "í", "ì", "Í", "Ì", "ó",
    "ò", "ö", "õ", "ô", "Ó", "Ò", "Ö", "Õ", "Ô", "ú", "ù", "ü", "Ú", "Ù", "Ü", "ç", "Ç", "ñ", "Ñ"};

const std::array<std::string_view, 38> LetrasSemAcento = {
    "a", "a", "a", "a", "a", "A", "A", "A", "A", "A", "e", "e", "E", "E", "i", "i", "I", "I", "o",
    "o", "o", "o", "o", "O", "O", "O", "O", "O", "u", "u", "u", "U", "U", "U", "c", "C", "n", "N"};

const std::array<std::string_view, 48> CaracteresEspeciais = {
    "<", ">", "!", "@", "#", "$", "%", "¨", "&", "*",  "(", ")", "_", "+", "=", "{",
    "}", "[", "]", "?", ";", ":", ",", "|", "*", "\"", "~", "^", "´", "`", "¨", "æ",
    "Æ", "ø", "£", "Ø", "ƒ", "ª", "º", "¿", "®", "½",  "¼", "ß", "µ", "þ", "ý", "Ý"};

const std::array<std::string_view, 12> NomesMeses = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                                                     "Maio",     "Junho",     "Julho",    "Agosto",
                                                     "Setembro", "Outubro",   "Novembro", "Dezembro"};

namespace {

// Characters of a UTF-8 text (continuation bytes are not counted).
int comprimento(std::string_view texto) {
    return static_cast<int>(platform::text::length(texto));
}

} // namespace

std::string RetiraBrancosDireita(std::string_view texto) {
    std::size_t fim = texto.size();
    while (fim > 0 && texto[fim - 1] == ' ')
        --fim;
    return std::string(texto.substr(0, fim));
}

std::string RetiraBrancosEsquerda(std::string_view texto) {
    std::size_t inicio = 0;
    while (inicio < texto.size() && texto[inicio] == ' ')
        ++inicio;
    return std::string(texto.substr(inicio));
}

std::string RetiraBrancos(std::string_view texto) {
    return RetiraBrancosEsquerda(RetiraBrancosDireita(texto));
}

std::string CompletaBrancos(std::string_view texto, int largura) {
    std::string resultado = RetiraBrancos(texto);
    int falta = largura - comprimento(resultado);
    if (falta > 0) resultado.append(static_cast<std::size_t>(falta), ' ');
    return resultado;
}

std::string ReplicaCaractere(std::string_view caractere, int quantidade) {
    std::string resultado;
    if (quantidade <= 0) return resultado;
    resultado.reserve(caractere.size() * static_cast<std::size_t>(quantidade));
    for (int i = 0; i < quantidade; ++i)
        resultado.append(caractere);
    return resultado;
}

std::string ReplicaCaractere(char caractere, int quantidade) {
    return quantidade <= 0 ? std::string() : std::string(static_cast<std::size_t>(quantidade), caractere);
}

std::string Espacos(int quantidade) {
    return ReplicaCaractere(' ', quantidade);
}

std::string CpfFormatado(std::string_view cpf) {
    const std::string digitos = RetiraBrancos(cpf);
    if (digitos.empty() || digitos.size() > 11 ||
        digitos.find_first_not_of("0123456789") != std::string::npos)
        return std::string(cpf);
    return platform::formatMaskText(kMascaraCpf, std::string(11 - digitos.size(), '0') + digitos);
}

void DecodificaDataHora(platform::DateTime data, std::uint16_t& ano, std::uint16_t& mes, std::uint16_t& dia,
                        std::uint16_t& hora, std::uint16_t& minuto, std::uint16_t& segundo,
                        std::uint16_t& milissegundo) {
    const platform::CivilDateTime c = data.civil();
    ano = static_cast<std::uint16_t>(c.year);
    mes = static_cast<std::uint16_t>(c.month);
    dia = static_cast<std::uint16_t>(c.day);
    hora = static_cast<std::uint16_t>(c.hour);
    minuto = static_cast<std::uint16_t>(c.minute);
    segundo = static_cast<std::uint16_t>(c.second);
    milissegundo = static_cast<std::uint16_t>(c.millisecond);
}

platform::DateTime PrimeiroDiaMes(platform::DateTime data) {
    const platform::CivilDateTime c = data.civil();
    return platform::DateTime::fromCivil(c.year, c.month, 1);
}

platform::DateTime UltimoDiaMes(platform::DateTime data) {
    // One calendar month on (day limited to the target month), first day of that month, one day back.
    const platform::CivilDateTime c = data.civil();
    int ano = c.year;
    int mes = c.month + 1;
    if (mes > 12) {
        mes = 1;
        ++ano;
    }
    return platform::DateTime::fromCivil(ano, mes, 1) - 1.0;
}

platform::Variant NvlVariant(const platform::Variant& valor, const platform::Variant& padrao) {
    return valor.isNull() ? padrao : valor;
}

namespace {

// Writes one field value: a separator inside it would break the record (the official layouts
// forbid it inside a field), so it becomes a blank (platform::text::delimitedField); the writer
// turns every control character (CR, LF, tab, ...) into a blank as well.
void gravaValor(platform::TextFileWriter& arquivo, std::string_view valor, std::string_view separador,
                bool aparar) {
    if (separador.empty() || valor.find(separador) == std::string_view::npos) {
        arquivo.write(aparar ? platform::text::trim(valor) : valor);
        return;
    }
    const std::string limpo = platform::text::delimitedField(valor, separador);
    arquivo.write(aparar ? platform::text::trim(limpo) : std::string_view(limpo));
}

} // namespace

void GravaLinhaRegistro(platform::db::Query& query, int quantidade, std::string_view separador,
                        platform::TextFileWriter& arquivo, int modo, const TextoDoCampo& texto) {
    const bool aparar = !platform::text::trim(separador).empty() && (modo == 1 || modo == 9);
    int campos = quantidade;
    bool sentinela = quantidade <= 0;
    if (sentinela) {
        // The fields before the first one whose text is exactly "#FIM#".
        campos = -1;
        for (int i = 0; i < query.fieldCount(); ++i) {
            if (query.fields(i).asString() == "#FIM#") {
                campos = i;
                break;
            }
        }
        if (campos < 0)
            throw platform::Error("List index out of bounds (" + std::to_string(query.fieldCount()) + ")");
    } else if (campos > query.fieldCount()) {
        throw platform::Error("List index out of bounds (" + std::to_string(query.fieldCount()) + ")");
    }
    // A separator of printable ASCII characters is written as its bytes, without converting it
    // again after every field.
    const bool separadorSimples =
        std::all_of(separador.begin(), separador.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    const auto escreveSeparador = [&] {
        if (separadorSimples)
            arquivo.writeRaw(separador);
        else
            arquivo.write(separador);
    };
    if (modo == 1) escreveSeparador();
    for (int i = 0; i < campos; ++i) {
        const platform::db::Field& campo = query.fields(i);
        gravaValor(arquivo, texto ? texto(i, campo) : campo.asString(), separador, aparar);
        if (sentinela || modo != 0 || i + 1 < campos) escreveSeparador();
    }
    arquivo.endLine();
}
