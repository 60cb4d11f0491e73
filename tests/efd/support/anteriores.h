#pragma once
// The layout codes before K010 ("014", "015" and "016") on the run of a fixture of layout "018":
// each file valid against its own register table and, beyond its version code, the registers its
// table lacks (K010, and 1601 before "016") and the fields it lacks (COD_BARRA of 0220), the "018" file line
// by line (but for the simplified block K, which they do not have); the compositions (0210) and card sales
// (1600) of "014" and "015", with the items and participants only they name, are theirs.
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
    // The simplified block K (K010 "0") exists from 2023 only: the older codes read BLOCO_K_COMPLETO
    // as 0000 does (empty as 0, the complete block; any other value the stock balances,
    // EfdBlocoK_Leiaute.OneValueOfTheSwitchPerCode), so for the simplified layout and an empty
    // value no file of theirs is the "018" one.
    const auto k010 = a018.Valores("K010", std::size_t{1});
    if (!k010.empty()) {
        platform::db::Params p;
        p.set("id", static_cast<std::int64_t>(o.IdApuracaoIcms));
        const bool vazio =
            c.selectValue("SELECT NVL(TO_CHAR(BLOCO_K_COMPLETO), '-') FROM OBRIX_FIS.APURACAO_ICMS "
                          "WHERE ID_APURACAO_ICMS = :id",
                          p)
                .asString() == "-";
        if (k010.front() == "0" || vazio) return;
    }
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

// The "018" file of the company's November 2024 run, valid against its table, and the codes before
// K010 writing the same block, its items and units.
inline ArquivoEFD GeraComAnteriores(platform::db::Connection& c, int empresa, std::int64_t apuracao) {
    TempDir dir;
    Gera(c, Opcoes(empresa, apuracao, (dir / "efd.txt").string()));
    ArquivoEFD a = LeArquivoEFD(dir / "efd.txt");
    EXPECT_EQ(VerificaArquivoEFD(a, "018"), std::vector<std::string>{});
    ComparaAnteriores(c, Opcoes(empresa, apuracao, ""), a);
    return a;
}

} // namespace efdtest
