// Layouts "010" to "014" over one fixture period: the files of two consecutive codes differ exactly
// where their register tables and rows say, nothing else. Block 9 and the X990 lines follow the
// counts, so they are left out of the comparison; every other line is compared as text.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "efd/current/perfil018.h"
#include "efd_fixture.h"
#include "mes_de_teste.h"
#include "support/comparacao_efd.h"

namespace {

using namespace efdtest;
using platform::DateTime;

// One month of one company: the shared month (mes_de_teste.h), a sale to a consumer of another
// state with the destination's DIFAL and fund, and a carrier's CT-e.
struct Mes {
    erpdb::Fixture f;
    int empresa = f.company({.razaoSocial = "Alfa Ltda", .inscricaoEstadual = "110042490114"});
    long long apuracao = f.assessment({.empresa = empresa, .ano = 2019, .mes = 11});

    Mes() {
        const auto material = EscreveMesDeTeste(f, empresa, 2019, "0100100").material;
        const auto consumidor = f.participant({.nome = "Consumidor Final", .tipo = "F", .uf = "MG"});
        f.document({.empresa = empresa,
                    .participante = consumidor,
                    .emissao = DateTime::fromCivil(2019, 11, 12),
                    .itens = {{.material = material,
                               .quantidade = 1,
                               .valorUnitario = 80,
                               .cfop = 6108,
                               .aliquotaIcms = 12,
                               .aliquotaDifalDestino = 18,
                               .aliquotaFcp = 2}}});
        // A carrier's CT-e of the purchase's freight (D100).
        const auto transportadora = f.participant({.nome = "Transportes Ltda", .uf = "MG"});
        f.document({.empresa = empresa,
                    .saida = false,
                    .participante = transportadora,
                    .modelo = "57",
                    .emissao = DateTime::fromCivil(2019, 11, 4),
                    .itens = {{.quantidade = 1, .valorUnitario = 40, .cfop = 2353, .aliquotaIcms = 12}}});
    }
    ArquivoEFD Gera(const std::string& leiaute) {
        TempDir dir;
        efdtest::Gera(f.connection(), Opcoes(empresa, apuracao, (dir / "efd.txt").string(), 2019, 11),
                      efd::PerfilEFD(leiaute));
        ArquivoEFD a = LeArquivoEFD(dir / "efd.txt", leiaute);
        EXPECT_EQ(VerificaArquivoEFD(a, leiaute), std::vector<std::string>{}) << leiaute;
        return a;
    }
};

bool Comparada(const LinhaEFD& l) {
    return l.Reg()[0] != '9' && l.Reg().substr(1) != "990";
}

// The registers of the lines only one of the two files has.
std::set<std::string> RegistrosDiferentes(const ArquivoEFD& a, const ArquivoEFD& b) {
    std::set<std::string> v;
    for (const auto& d : DiferencasEFD(a, b, Comparada))
        v.insert(d.substr(1, d.find('|') == std::string::npos ? std::string::npos : d.find('|') - 1));
    return v;
}

TEST(EfdLeiautes010a014, ConsecutiveCodesDifferOnlyWhereTheirTablesAndRowsSay) {
    Mes mes;
    std::map<std::string, ArquivoEFD> arquivos;
    for (const char* leiaute : {"010", "011", "012", "013", "014"})
        arquivos.emplace(leiaute, mes.Gera(leiaute));
    using Regs = std::set<std::string>;
    struct Caso {
        std::string de, para;
        Regs registros; // the registers of the lines that differ
    };
    const Caso casos[] = {
        // COD_VER; 0200 gains CEST; E310 of the DIFAL/FCP assessment in 22 fields.
        {"010", "011", {"0000", "0200", "E310"}},
        // COD_VER; D100 gains the municipalities of origin and destination.
        {"011", "012", {"0000", "D100"}},
        // COD_VER; block B (its frame: B001 with no data, its B990 left out here); C170 with
        // VL_ABAT_NT; 1010 with three more indicators.
        {"012", "013", {"0000", "B001", "C170", "1010"}},
        // COD_VER; 0002; 1010 with IND_REST_RESSARC (the card sales stay in 1600, which the table of
        // "014" has too).
        {"013", "014", {"0000", "0002", "1010"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.de + " -> " + c.para);
        EXPECT_EQ(RegistrosDiferentes(arquivos.at(c.de), arquivos.at(c.para)), c.registros);
    }
    // What stays: the card sales in 1600 up to "014", under the participant 0150 lists.
    for (const char* leiaute : {"010", "011", "012", "013", "014"})
        EXPECT_EQ(arquivos.at(leiaute).Registros("1600").size(), 1u) << leiaute;
}

} // namespace
