#pragma once
// The layout codes before K010 ("014", "015" and "016") on the run of a fixture of layout "018":
// each file valid against its own register table and, beyond its version code, the registers its
// table lacks (K010, and 1601 before "016") and the fields it lacks (COD_BARRA of 0220), the "018" file line
// by line; the compositions (0210) and card sales (1600) of "014" and "015", with the items and
// participants only they name, are theirs.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "efd/layouts/perfis.h"
#include "efd_fixture.h"
#include "support/comparacao_efd.h"

namespace efdtest {

// The codes before K010 with their profiles, oldest first.
inline std::vector<std::pair<std::string, const efd::TPerfilEFD*>> Anteriores() {
    return {{"014", &efd::Perfil014()}, {"015", &efd::Perfil015()}, {"016", &efd::Perfil016()}};
}

inline void ComparaAnteriores(platform::db::Connection& c, efd::TOpcoesEFD o, const ArquivoEFD& a018,
                              bool soDe016 = false) {
    for (const auto& [codigo, perfil] : Anteriores()) {
        if (soDe016 && codigo != "016") continue;
        SCOPED_TRACE(codigo);
        TempDir dir;
        o.Caminho = (dir / "efd.txt").string();
        Gera(c, o, *perfil);
        const ArquivoEFD a = LeArquivoEFD(o.Caminho);
        EXPECT_EQ(VerificaArquivoEFD(a, codigo), std::vector<std::string>{});
        // What only the older code writes: the compositions (0210) and card sales (1600) "014" and
        // "015" have, with the items and participants only they name.
        const auto componentes = a.Valores("0210", std::size_t{1});
        const auto operadoras = a.Valores("1600", std::size_t{1});
        const std::set<std::string> itensProprios(componentes.begin(), componentes.end());
        const std::set<std::string> participantesProprios(operadoras.begin(), operadoras.end());
        EXPECT_EQ(DiferencasEFD(a, a018,
                                [&](const LinhaEFD& l) {
                                    return l.Reg() != "0000" && l.Reg()[0] != '9' &&
                                           l.Reg().substr(1) != "990" && l.Reg() != "0220" &&
                                           !perfil->Omitidos.count(l.Reg()) && l.Reg() != "0210" &&
                                           l.Reg() != "1600" &&
                                           !(l.Reg() == "0200" && itensProprios.count(l.Campo(1))) &&
                                           !(l.Reg() == "0150" && participantesProprios.count(l.Campo(1)));
                                }),
                  std::vector<std::string>{});
    }
}

} // namespace efdtest
