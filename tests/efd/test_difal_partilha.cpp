// The rate difference of a sale to a final consumer of another state (EC 87/2015) shared between
// the states by the year of the sale (ADCT art. 99): 2016 40 % to the destination and 60 % to the
// origin, 2017 60/40, 2018 80/20, from 2019 the whole to the destination; the poverty fund is the
// destination's alone. One sale a year from São Paulo to a consumer of Rio de Janeiro: 10 units of
// 100,00 = 1.000,00 at the interstate 12 % against Rio's internal 18 % (difference 60,00) and its
// fund's 2 % (20,00). By hand: destination/origin 24,00/36,00 (2016), 36,00/24,00 (2017),
// 48,00/12,00 (2018), 60,00/0,00 (2019). Each row checks the stored item and document, the stored
// DIFAL assessment per state (the origin's share a debit of the company's own state) and the file
// of the year's code: C101 (VL_FCP_UF_DEST, VL_ICMS_UF_DEST, VL_ICMS_UF_REM) and the E310 of each
// state (guide 2.0.19 E310 of 2016, fields 04 and 06, and 2.0.20 E310 from 2017, fields 04 and 14:
// for the state of register 0000 the sum of VL_ICMS_UF_REM, the fund zero; for the destination
// the sum of VL_ICMS_UF_DEST and VL_FCP_UF_DEST).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "efd_fixture.h"
#include "platform/db/params.h"
#include "venda_difal.h"

namespace {

using namespace efdtest;
using platform::DateTime;

// The E310 line of a state, or an empty list when the file has no E300 of that state.
std::vector<std::string> E310DoEstado(const ArquivoEFD& a, const std::string& uf) {
    for (std::size_t i = 0; i + 1 < a.Linhas.size(); ++i)
        if (a.Linhas[i].Reg() == "E300" && a.Linhas[i].Campo("UF") == uf && a.Linhas[i + 1].Reg() == "E310")
            return a.Linhas[i + 1].Campos;
    return {};
}

// A state's E310 of 2016 (fourteen fields, one balance for the DIFAL and the fund) with only the
// month's debits: DIFAL debits, fund debits, the balance and what is paid.
std::vector<std::string> E310De2016(const std::string& difal, const std::string& fcp,
                                    const std::string& saldo) {
    return {"E310", "1",    "0,00", difal,  "0,00", fcp,    "0,00",
            "0,00", "0,00", saldo,  "0,00", saldo,  "0,00", "0,00"};
}
// The same from 2017 (twenty-two fields, the DIFAL and the fund apart).
std::vector<std::string> E310De2017(const std::string& difal, const std::string& fcp) {
    return {"E310", "1",    "0,00", difal,  "0,00", "0,00", "0,00", difal,  "0,00", difal,  "0,00",
            "0,00", "0,00", fcp,    "0,00", "0,00", "0,00", fcp,    "0,00", fcp,    "0,00", "0,00"};
}

TEST(EfdDifalPartilha, EachYearSharesTheDifferenceBetweenTheStatesAsTheLawGives) {
    struct Caso {
        std::string codigo;
        int ano;
        double destino, remetente;               // by hand, of the 60,00
        std::vector<std::string> c101;           // VL_FCP_UF_DEST, VL_ICMS_UF_DEST, VL_ICMS_UF_REM
        std::vector<std::string> e310Rj, e310Sp; // empty: no E300 of the state
    };
    const Caso casos[] = {
        {"010",
         2016,
         24,
         36,
         {"C101", "20,00", "24,00", "36,00"},
         E310De2016("24,00", "20,00", "44,00"),
         E310De2016("36,00", "0,00", "36,00")},
        {"011",
         2017,
         36,
         24,
         {"C101", "20,00", "36,00", "24,00"},
         E310De2017("36,00", "20,00"),
         E310De2017("24,00", "0,00")},
        {"012",
         2018,
         48,
         12,
         {"C101", "20,00", "48,00", "12,00"},
         E310De2017("48,00", "20,00"),
         E310De2017("12,00", "0,00")},
        {"013", 2019, 60, 0, {"C101", "20,00", "60,00", "0,00"}, E310De2017("60,00", "20,00"), {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigo);
        erpdb::Fixture f;
        auto& c = f.connection();
        const VendaDifal v = VendeAoConsumidorDoRio(f, caso.ano);

        // The stored item and its document's totals.
        auto p = Valores({{"nf", v.venda}});
        {
            auto cur = c.openCursor("SELECT I.VLR_ICMS_INTER_UF_DESTINO, I.VR_ICMS_INTER_UF_REM, "
                                    "I.VALOR_COMBATE_POBREZA, N.VLR_ICMS_INTER_UF_DESTINO_TOT, "
                                    "N.VR_ICMS_INTER_UF_REM_TOT, N.VLR_COMBATE_POBREZA_TOT "
                                    "FROM OBRIX_NFE.ITEM_NOTA I JOIN OBRIX_NFE.NOTA_FISCAL N "
                                    "ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL WHERE N.ID_NOTA_FISCAL = :nf",
                                    p);
            ASSERT_TRUE(cur.next());
            EXPECT_DOUBLE_EQ(cur.value(0).asFloat(), caso.destino);
            EXPECT_DOUBLE_EQ(cur.value(1).asFloat(), caso.remetente);
            EXPECT_DOUBLE_EQ(cur.value(2).asFloat(), 20);
            EXPECT_DOUBLE_EQ(cur.value(3).asFloat(), caso.destino);
            EXPECT_DOUBLE_EQ(cur.value(4).asFloat(), caso.remetente);
            EXPECT_DOUBLE_EQ(cur.value(5).asFloat(), 20);
            EXPECT_FALSE(cur.next());
        }

        // The stored assessment per state: origin, state -> debit by sales, amount to pay.
        const auto apuracao = f.assessment({.empresa = v.empresa, .ano = caso.ano, .mes = 11});
        auto pa = Valores({{"id", apuracao}});
        c.execute("BEGIN OBRIX_FIS.PKG_APURACAO_DIFAL.APURAR_DIFAL(p_id_apuracao_icms => :id); END;", pa);
        using Linha =
            std::tuple<double, double, double>; // VALOR_SAIDA_DIFAL, VALOR_SAIDA_FCP, IMPOSTO_RECOLHER
        std::map<std::string, Linha> estados;
        for (auto cur =
                 c.openCursor("SELECT ORIGEM || ' ' || UF, VALOR_SAIDA_DIFAL, VALOR_SAIDA_FCP, "
                              "IMPOSTO_RECOLHER FROM OBRIX_FIS.APURACAO_DIFAL WHERE ID_APURACAO_ICMS = :id",
                              Valores({{"id", apuracao}}));
             cur.next();)
            estados[cur.value(0).asString()] =
                Linha{cur.value(1).asFloat(), cur.value(2).asFloat(), cur.value(3).asFloat()};
        std::map<std::string, Linha> esperado = {{"D RJ", {caso.destino, 0, caso.destino}},
                                                 {"F RJ", {0, 20, 20}}};
        if (caso.remetente > 0) esperado["D SP"] = {caso.remetente, 0, caso.remetente};
        EXPECT_EQ(estados, esperado);

        // The file of the year's code.
        TempDir dir;
        const auto caminho = dir / "efd.txt";
        Gera(c, Opcoes(v.empresa, apuracao, caminho.string(), caso.ano, 11), efd::PerfilEFD(caso.codigo));
        const ArquivoEFD a = LeArquivoEFD(caminho, caso.codigo);
        EXPECT_EQ(VerificaArquivoEFD(a, caso.codigo), std::vector<std::string>{});
        const auto c101 = a.Registros("C101");
        ASSERT_EQ(c101.size(), 1u);
        EXPECT_EQ(c101[0].Campos, caso.c101);
        EXPECT_EQ(E310DoEstado(a, "RJ"), caso.e310Rj);
        EXPECT_EQ(E310DoEstado(a, "SP"), caso.e310Sp);
    }
}

} // namespace
