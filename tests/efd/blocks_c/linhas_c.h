#pragma once
// Reading the lines a C100 document carries in a written EFD file, for the block C tests.
#include <string>
#include <vector>

#include "support/comparacao_efd.h"

namespace efdtest {

// The lines of the registers `regs` under the C100 line of the document numbered `documento` with
// operation `indOper`, in file order.
inline std::vector<std::string> LinhasSob(const ArquivoEFD& a, const std::string& documento, int indOper,
                                          const std::vector<std::string>& regs) {
    std::vector<std::string> v;
    bool dentro = false;
    for (const auto& l : a.Linhas) {
        const std::string& reg = l.Reg();
        if (reg == "C100") {
            dentro = l.Campo(7) == documento && l.Campo(1) == std::to_string(indOper);
            continue;
        }
        // The invoice group ends where another group or another block begins.
        if (reg[0] != 'C' || reg == "C400" || reg == "C500" || reg == "C800" || reg == "C860" ||
            reg == "C990")
            dentro = false;
        if (!dentro) continue;
        for (const auto& r : regs)
            if (l.Reg() == r) v.push_back(TextoLinha(l));
    }
    return v;
}

} // namespace efdtest
