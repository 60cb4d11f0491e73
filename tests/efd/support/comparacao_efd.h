#pragma once
// Comparing two EFD files line by line, for the tests that set one layout code beside another:
// the lines only one of them has, by the longest common subsequence, in file order; the lines of
// each record type, or of a set of types, as text; what one list of lines has that another lacks.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "arquivo_efd.h"

namespace efdtest {

// The line as text without its frame: "C113|0|1|...".
inline std::string TextoLinha(const LinhaEFD& l) {
    std::string t;
    for (const auto& c : l.Campos)
        t += (t.empty() ? "" : "|") + c;
    return t;
}

// The lines of each record type as text, in file order.
inline std::map<std::string, std::vector<std::string>> LinhasPorRegistro(const ArquivoEFD& a) {
    std::map<std::string, std::vector<std::string>> m;
    for (const auto& l : a.Linhas)
        m[l.Reg()].push_back(TextoLinha(l));
    return m;
}

// The lines of the record types of `regs` as text, in file order.
inline std::vector<std::string> SequenciaEFD(const ArquivoEFD& a, const std::set<std::string>& regs) {
    std::vector<std::string> v;
    for (const auto& l : a.Linhas)
        if (regs.count(l.Reg())) v.push_back(TextoLinha(l));
    return v;
}

// The lines of `a` that `b` lacks, in the order of `a`.
inline std::vector<std::string> LinhasSoEm(const std::vector<std::string>& a,
                                           const std::vector<std::string>& b) {
    std::vector<std::string> v;
    for (const auto& l : a)
        if (std::find(b.begin(), b.end(), l) == b.end()) v.push_back(l);
    return v;
}

// The six-digit code the files give a row key (COD_INF of 0450, COD_OBS of 0460): its last six
// digits.
inline std::string Codigo6(std::int64_t id) {
    char b[8];
    std::snprintf(b, sizeof b, "%06lld", static_cast<long long>(id % 1000000));
    return b;
}

// {"-" line of `a` only, "+" line of `b` only}, in file order, over the lines `compara` keeps
// (every line when empty).
inline std::vector<std::string> DiferencasEFD(const ArquivoEFD& a, const ArquivoEFD& b,
                                              const std::function<bool(const LinhaEFD&)>& compara = {}) {
    auto conteudo = [&compara](const ArquivoEFD& arq) {
        std::vector<std::string> v;
        for (const auto& l : arq.Linhas)
            if (!compara || compara(l)) v.push_back(TextoLinha(l));
        return v;
    };
    const auto x = conteudo(a), y = conteudo(b);
    std::vector<std::vector<int>> t(x.size() + 1, std::vector<int>(y.size() + 1, 0));
    for (std::size_t i = x.size(); i-- > 0;)
        for (std::size_t j = y.size(); j-- > 0;)
            t[i][j] = x[i] == y[j] ? t[i + 1][j + 1] + 1 : std::max(t[i + 1][j], t[i][j + 1]);
    std::vector<std::string> d;
    std::size_t i = 0, j = 0;
    while (i < x.size() || j < y.size()) {
        if (i < x.size() && j < y.size() && x[i] == y[j]) {
            ++i;
            ++j;
        } else if (j == y.size() || (i < x.size() && t[i + 1][j] >= t[i][j + 1])) {
            d.push_back("-" + x[i++]);
        } else {
            d.push_back("+" + y[j++]);
        }
    }
    return d;
}

} // namespace efdtest
