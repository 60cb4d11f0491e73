// The rate differential of EC 87/2015 in the demo's files of layouts "010" to "013" (November 2016
// to 2019 of the São Paulo group's establishment, its two company codes):
// per state, E310's debits (VL_TOT_DEBITOS_DIFAL) and poverty-fund debits (VL_TOT_DEB_FCP) are the
// sums of the C101 and D101 lines under the file's outgoing C100 and D100 of participants of that
// state, and the company's own state (0000 UF) debits the VL_ICMS_UF_REM of those lines, the
// origin's share of 2016 to 2018, no fund (Guia Prático 2.0.19, E310 fields 04 and 06; 2.0.20 to
// 3.0.3, the same fields by name), and those sums are what the establishment's documents of the
// month (notes and transport bills of both its company codes, the second one selling to
// consumers of other states too) carry, summed by plain SQL over the document tables.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "platform/core/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/params.h"
#include "support/arquivo_efd.h"
#include "support/shell.h"

namespace {

namespace fs = std::filesystem;

long long Centavos(const std::string& valor) {
    if (valor.empty()) return 0;
    std::string x = valor;
    std::replace(x.begin(), x.end(), ',', '.');
    return std::llround(std::stod(x) * 100);
}

// The state of a municipality by the first two digits of its IBGE code.
std::string UfDoMunicipio(const std::string& codMun) {
    static const std::map<std::string, std::string> kEstados = {
        {"11", "RO"}, {"12", "AC"}, {"13", "AM"}, {"14", "RR"}, {"15", "PA"}, {"16", "AP"}, {"17", "TO"},
        {"21", "MA"}, {"22", "PI"}, {"23", "CE"}, {"24", "RN"}, {"25", "PB"}, {"26", "PE"}, {"27", "AL"},
        {"28", "SE"}, {"29", "BA"}, {"31", "MG"}, {"32", "ES"}, {"33", "RJ"}, {"35", "SP"}, {"41", "PR"},
        {"42", "SC"}, {"43", "RS"}, {"50", "MS"}, {"51", "MT"}, {"52", "GO"}, {"53", "DF"}};
    const auto it = kEstados.find(codMun.substr(0, 2));
    return it == kEstados.end() ? std::string() : it->second;
}

// DIFAL and FCP debits of one state, in cents.
struct Debitos {
    long long difal = 0, fcp = 0;
    bool operator==(const Debitos&) const = default;
};

void PrintTo(const Debitos& d, std::ostream* os) {
    *os << "{difal " << d.difal << ", fcp " << d.fcp << "}";
}

// The C101 and D101 lines under the outgoing C100 and D100 (COD_SIT other than 01 and 07), per
// participant state; their origin's shares under the company's own state.
std::map<std::string, Debitos> C101PorEstado(const efdtest::ArquivoEFD& a) {
    std::map<std::string, std::string> ufDoParticipante;
    for (const auto& l : a.Registros("0150"))
        ufDoParticipante[l.Campo("COD_PART")] = UfDoMunicipio(l.Campo("COD_MUN"));
    const std::string ufDaEmpresa = a.Registros("0000").at(0).Campo("UF");
    long long remetente = 0;
    std::map<std::string, Debitos> r;
    std::string uf;
    bool conta = false;
    for (const auto& l : a.Linhas) {
        if (l.Reg() == "C100" || l.Reg() == "D100") {
            conta = l.Campo("IND_OPER") == "1" && l.Campo("COD_SIT") != "01" && l.Campo("COD_SIT") != "07";
            uf = ufDoParticipante[l.Campo("COD_PART")];
        } else if ((l.Reg() == "C101" || l.Reg() == "D101") && conta) {
            r[uf].difal += Centavos(l.Campo("VL_ICMS_UF_DEST"));
            r[uf].fcp += Centavos(l.Campo("VL_FCP_UF_DEST"));
            remetente += Centavos(l.Campo("VL_ICMS_UF_REM"));
        }
    }
    if (remetente != 0) r[ufDaEmpresa].difal += remetente;
    return r;
}

// E310's debits per state of its E300.
std::map<std::string, Debitos> E310PorEstado(const efdtest::ArquivoEFD& a) {
    std::map<std::string, Debitos> r;
    std::string uf;
    for (const auto& l : a.Linhas) {
        if (l.Reg() == "E300") uf = l.Campo("UF");
        if (l.Reg() == "E310")
            r[uf] = {Centavos(l.Campo("VL_TOT_DEBITOS_DIFAL")), Centavos(l.Campo("VL_TOT_DEB_FCP"))};
    }
    return r;
}

// The DIFAL and FCP of the companies' authorised outgoing documents of a month to participants of
// other states, per state, and the origin's shares of those documents under the companies' state,
// by plain SQL over the document tables (companies `primeira` to `ultima`).
std::map<std::string, Debitos> DocumentosPorEstado(platform::db::Connection& c, int primeira, int ultima,
                                                   int ano) {
    platform::db::Params p;
    p.set("primeira", primeira);
    p.set("ultima", ultima);
    p.set("ini", platform::DateTime::fromCivil(ano, 11, 1));
    p.set("fim", platform::DateTime::fromCivil(ano, 12, 1));
    // The items of the authorised outgoing documents of the month to another state.
    const std::string vendas = "  FROM OBRIX_NFE.NOTA_FISCAL N"
                               "  JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL"
                               "  JOIN OBRIX_VEN.ENTIDADE P ON P.ID_ENTIDADE = N.ID_ENTIDADE"
                               "  JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA"
                               " WHERE N.CODIGO_EMPRESA BETWEEN :primeira AND :ultima"
                               "   AND N.TIPO_DOCUMENTO = 1 AND N.SITUACAO_NFE = 'A'"
                               "   AND N.DATA_EMISSAO >= :ini AND N.DATA_EMISSAO < :fim AND P.UF <> E.UF";
    auto cur =
        c.openCursor("SELECT P.UF, SUM(I.VLR_ICMS_INTER_UF_DESTINO), SUM(I.VALOR_COMBATE_POBREZA)" + vendas +
                         "   AND (I.VLR_ICMS_INTER_UF_DESTINO <> 0 OR I.VALOR_COMBATE_POBREZA <> 0)"
                         " GROUP BY P.UF"
                         " UNION ALL "
                         "SELECT E.UF, SUM(I.VR_ICMS_INTER_UF_REM), 0" +
                         vendas +
                         "   AND NVL(I.VR_ICMS_INTER_UF_REM, 0) <> 0"
                         " GROUP BY E.UF",
                     p);
    std::map<std::string, Debitos> r;
    while (cur.next()) {
        auto& d = r[cur.value(0).asString()];
        d.difal += std::llround(cur.value(1).asFloat() * 100);
        d.fcp += std::llround(cur.value(2).asFloat() * 100);
    }
    return r;
}

// The demo's piece that writes a layout's file, whatever its place in the sequence.
fs::path Peca(const std::string& leiaute) {
    for (const auto& e : fs::directory_iterator(fs::path(OBX_SOURCE_DIR) / "host" / "demo")) {
        const std::string nome = e.path().filename().string();
        const std::string fim = "-efd-" + leiaute + ".script";
        if (nome.size() > fim.size() && nome.compare(nome.size() - fim.size(), fim.size(), fim) == 0)
            return e.path();
    }
    return {};
}

TEST(EfdDemo010Difal, E310PerStateIsTheSumOfTheEstablishmentsC101) {
    const fs::path dir = efdtest::PastaDaPeca("efd_demo_010_difal");
    fs::create_directories(dir / "pecas");
    struct Caso {
        std::string leiaute;
        int ano;
    };
    const Caso casos[] = {{"010", 2016}, {"011", 2017}, {"012", 2018}, {"013", 2019}};
    for (const auto& c : casos) {
        const fs::path peca = Peca(c.leiaute);
        ASSERT_FALSE(peca.empty()) << c.leiaute;
        fs::copy_file(peca, dir / "pecas" / peca.filename());
    }
    const std::string db = (dir / "db").string();
    const auto demo = efdtest::CriaDemo(db);
    ASSERT_EQ(demo.first, 0) << demo.second;
    const auto r = efdtest::TocaPecas(dir, db, dir / "pecas");
    ASSERT_EQ(r.first, 0) << r.second;
    auto c = platform::db::Connection::openDirectory(db, false);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.leiaute);
        const fs::path arquivo = dir / "var" / "out" / ("efd-" + caso.leiaute + ".txt");
        ASSERT_TRUE(fs::is_regular_file(arquivo)) << r.second;
        const auto a = efdtest::LeArquivoEFD(arquivo, caso.leiaute);
        const auto c101 = C101PorEstado(a);
        const auto e310 = E310PorEstado(a);
        ASSERT_FALSE(c101.empty());
        // Every state with C101 debits has its E310, and every E310 debits what its state's C101
        // lines carry (a state without C101 lines debits nothing).
        for (const auto& [uf, d] : c101) {
            SCOPED_TRACE(uf);
            ASSERT_EQ(e310.count(uf), 1u);
            EXPECT_EQ(e310.at(uf), d);
        }
        for (const auto& [uf, d] : e310) {
            if (!c101.count(uf)) {
                EXPECT_EQ(d, Debitos{}) << uf;
            }
        }
        // Those are the establishment's documents: the run company's and those of its second
        // company of the same CNPJ and registration, which has sales with DIFAL in the month too.
        EXPECT_FALSE(DocumentosPorEstado(*c, 2, 2, caso.ano).empty());
        EXPECT_EQ(c101, DocumentosPorEstado(*c, 1, 2, caso.ano));
    }
    fs::remove_all(dir);
}

} // namespace
