#include "framework/codigoreceita.h"

#include <algorithm>
#include <cctype>

#include "platform/core/text.h"

namespace {

bool digito(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::optional<std::string> ProblemaCodigoReceita(std::string_view codigo, std::string_view legenda,
                                                 std::size_t limite) {
    const std::string c(platform::text::trim(codigo));
    if (c.empty()) return std::nullopt;
    const std::string texto = "O " + std::string(legenda) + " \"" + c + "\" ";
    if (c.size() > limite) return texto + "tem mais de " + std::to_string(limite) + " caracteres.";
    const auto hifen = c.find('-');
    const std::string_view numero = std::string_view(c).substr(0, hifen);
    const bool forma = !numero.empty() && std::all_of(numero.begin(), numero.end(), digito) &&
                       (hifen == std::string::npos || (hifen + 2 == c.size() && digito(c.back())));
    if (!forma)
        return texto + "não é um código de receita: informe os dígitos do código e, se houver, o dígito "
                       "verificador depois de um hífen (ex.: 046-2 ou 100102).";
    return std::nullopt;
}
