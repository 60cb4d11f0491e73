#pragma once
// Sums over the lines of an EFD file read back, for the tests that check a written file against
// the validations of the Guia Prático: amounts in cents, the sums of a field over a register, and
// the sums E110 is checked against (the analytic records' ICMS by the CFOP's first digit, the
// document adjustments by the third and fourth characters of their code, the E111 lines by the
// fourth character of theirs).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "arquivo_efd.h"

namespace efdtest {

// A rule of the guide: what breaks it in the file (empty when the file keeps it).
struct Regra {
    const char* nome;
    std::vector<std::string> (*verifica)(const ArquivoEFD&);
};

inline long long Centavos(const std::string& valor) {
    if (valor.empty()) return 0;
    std::string x = valor;
    std::replace(x.begin(), x.end(), ',', '.');
    return std::llround(std::stod(x) * 100);
}

// The sum of a field over the lines of a register that pass the filter.
template <class F>
long long SomaCampo(const ArquivoEFD& a, const std::string& reg, std::size_t campo, F&& filtro) {
    long long t = 0;
    for (const auto& l : a.Registros(reg))
        if (filtro(l)) t += Centavos(l.Campo(campo));
    return t;
}

inline std::string Valor(long long centavos) {
    return std::string(centavos < 0 ? "-" : "") + std::to_string(std::llabs(centavos) / 100) + "," +
           (std::llabs(centavos % 100) < 10 ? "0" : "") + std::to_string(std::llabs(centavos % 100));
}

inline std::vector<std::string> Compara(const std::string& campo, long long arquivo, long long esperado) {
    if (arquivo == esperado) return {};
    return {campo + " " + Valor(arquivo) + " where the records it sums give " + Valor(esperado)};
}

// The file's E110 (an empty one when it has none).
inline const LinhaEFD& E110(const ArquivoEFD& a) {
    static const LinhaEFD vazia{0, {"E110"}};
    const auto& linhas = a.Linhas;
    const auto it =
        std::find_if(linhas.begin(), linhas.end(), [](const LinhaEFD& l) { return l.Reg() == "E110"; });
    return it == linhas.end() ? vazia : *it;
}

// The analytic records whose VL_ICMS (field 6, the CFOP in field 2) E110 sums into its debits
// (CFOP 5, 6, 7) and credits (1, 2, 3).
inline long long IcmsAnalitico(const ArquivoEFD& a, const std::string& primeiros) {
    long long t = 0;
    for (const char* reg : {"C190", "C320", "C390", "C490", "C590", "C690", "C790", "C850", "C890", "D190",
                            "D590", "D690", "D730", "D760"})
        t += SomaCampo(a, reg, 6, [&](const LinhaEFD& l) {
            return !l.Campo(2).empty() && primeiros.find(l.Campo(2)[0]) != std::string::npos;
        });
    return t;
}

// The document adjustment lines (C197, D197 and their kin: code in field 1, VL_ICMS in field 6)
// whose code's third character is one of `terceiro` and fourth one of `quarto`.
inline long long AjustesDocumento(const ArquivoEFD& a, const std::string& terceiro,
                                  const std::string& quarto) {
    long long t = 0;
    for (const char* reg : {"C197", "C597", "C857", "C897", "D197", "D737"})
        t += SomaCampo(a, reg, 6, [&](const LinhaEFD& l) {
            const std::string c = l.Campo(1);
            return c.size() >= 4 && terceiro.find(c[2]) != std::string::npos &&
                   quarto.find(c[3]) != std::string::npos;
        });
    return t;
}

// The E111 lines (code in field 1, value in field 3) of own operations of a kind (fourth character).
inline long long AjustesApuracao(const ArquivoEFD& a, char quarto) {
    return SomaCampo(a, "E111", 3, [&](const LinhaEFD& l) {
        const std::string c = l.Campo(1);
        return c.size() >= 4 && c[2] == '0' && c[3] == quarto;
    });
}

// Fourth characters of the document adjustment codes counted in E110 fields 03 and 07.
inline const std::string kEfeitoApuracao = "0345678";

} // namespace efdtest
