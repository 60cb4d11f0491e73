#include "framework/codigoajuste.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/core/text.h"

namespace {

constexpr std::array<std::string_view, 27> kUfs = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO",
                                                   "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI", "PR",
                                                   "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

bool digito(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::optional<std::string> ProblemaCodigoAjuste(std::string_view codigo, TributoCodigoAjuste tributo) {
    const std::string c(platform::text::trim(codigo));
    const std::string texto = "O Código Ajuste \"" + c + "\" ";
    if (c.size() != 8)
        return texto +
               "deve ter 8 caracteres: a UF, o tributo, o tipo de ajuste e 4 dígitos (ex.: SP000001).";
    if (std::find(kUfs.begin(), kUfs.end(), std::string_view(c).substr(0, 2)) == kUfs.end())
        return texto + "deve começar pela sigla de uma UF.";
    if (c[2] < '0' || c[2] > '3')
        return texto + "deve ter no terceiro caractere o tributo: 0 ICMS, 1 ICMS ST, 2 DIFAL ou 3 FCP.";
    if (tributo != TributoCodigoAjuste::Qualquer) {
        const char esperado = static_cast<char>('0' + static_cast<int>(tributo) - 1);
        static constexpr const char* kNomes[] = {"ICMS", "ICMS ST", "DIFAL", "FCP"};
        if (c[2] != esperado)
            return texto + "não é de " + kNomes[esperado - '0'] + ": o terceiro caractere deve ser " +
                   std::string(1, esperado) + ".";
    }
    if (c[3] < '0' || c[3] > '5') return texto + "deve ter no quarto caractere o tipo de ajuste, de 0 a 5.";
    if (!std::all_of(c.begin() + 4, c.end(), digito)) return texto + "deve terminar em 4 dígitos.";
    return std::nullopt;
}
