// Every layout code "002" to "018" over the edge month (support/mes_de_borda.h), its file compared
// with plain SQL over the documents: an entry is the month's when the day it enters the books (its
// fiscal entry date, the issue date where that is empty; guide 3.1.8 C100 field 11: DT_E_S "maior
// ou igual à data de emissão", required for entries) falls in it, whatever its stock entry note's
// date; and the last day counts until 23:59:59 for every dated row: documents, bills of lading and
// clearances, assets and their write-offs.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "efd_fixture.h"
#include "platform/core/datetime.h"
#include "support/mes_de_borda.h"
#include "support/regras_demo.h"

namespace {

using namespace efdtest;
using Conjunto = std::set<std::string>;

// The documents of one direction of the establishment's month by plain SQL: an entry by its fiscal
// entry date, else its issue date; an exit by its issue date; the month's days at any hour.
Conjunto DocumentosDoMes(platform::db::Connection& c, const MesDeBorda& m, int tipo) {
    platform::db::Params p;
    p.set("e", m.empresa);
    p.set("f", m.filial);
    p.set("t", tipo);
    p.set("ini", m.Dia(1));
    p.set("fim", platform::addMonths(m.Dia(1), 1));
    Conjunto v;
    for (auto cur = c.openCursor("SELECT N.DOCUMENTO FROM OBRIX_NFE.NOTA_FISCAL N "
                                 " WHERE N.CODIGO_EMPRESA IN (:e, :f) AND N.TIPO_DOCUMENTO = :t "
                                 "   AND CASE WHEN N.TIPO_DOCUMENTO = 0 AND N.DATA_SAIDA_ENTRADA IS NOT NULL "
                                 "            THEN N.DATA_SAIDA_ENTRADA ELSE N.DATA_EMISSAO END >= :ini "
                                 "   AND CASE WHEN N.TIPO_DOCUMENTO = 0 AND N.DATA_SAIDA_ENTRADA IS NOT NULL "
                                 "            THEN N.DATA_SAIDA_ENTRADA ELSE N.DATA_EMISSAO END < :fim",
                                 p);
         cur.next();)
        v.insert(cur.value(0).asString());
    return v;
}

// The IPI of the month's valid entries of CFOP 1 to 3 in cents, by plain SQL.
long long IpiDasEntradas(platform::db::Connection& c, const MesDeBorda& m) {
    platform::db::Params p;
    p.set("e", m.empresa);
    p.set("f", m.filial);
    p.set("ini", m.Dia(1));
    p.set("fim", platform::addMonths(m.Dia(1), 1));
    const double ipi = c.selectValue("SELECT NVL(SUM(I.VLR_IPI_ITEM), 0) FROM OBRIX_NFE.NOTA_FISCAL N "
                                     "  JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
                                     " WHERE N.CODIGO_EMPRESA IN (:e, :f) AND N.TIPO_DOCUMENTO = 0 "
                                     "   AND N.SITUACAO_NFE NOT IN ('C', 'G') AND I.CFOP < 4000 "
                                     "   AND NVL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) >= :ini "
                                     "   AND NVL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) < :fim",
                                     p)
                           .asFloat();
    return std::llround(ipi * 100);
}

std::string Ddmmaaaa(platform::DateTime d) {
    return platform::formatDate(d, "DDMMYYYY");
}

class EfdMesDeBorda : public ::testing::TestWithParam<const char*> {};

TEST_P(EfdMesDeBorda, EveryDocumentAndRowOfTheMonthReachesTheFileAsPlainSqlCountsThem) {
    const std::string codigo = GetParam();
    erpdb::Fixture f;
    auto& c = f.connection();
    const MesDeBorda m = MesDeBorda::Cria(f, codigo);
    TempDir dir;
    const ArquivoEFD a = m.Gera(c, dir);
    EXPECT_EQ(VerificaArquivoEFD(a, codigo), std::vector<std::string>{});

    // C100 of the entries: the purchase entered in the last minute, the one without a fiscal entry
    // date (dated by its issue, DT_E_S its DT_DOC), the one whose stock note is of the next month
    // and the import; not the next month's purchase.
    std::map<std::string, LinhaEFD> entradas, saidas;
    for (const auto& l : a.Registros("C100"))
        (l.Campo("IND_OPER") == "0" ? entradas : saidas).emplace(l.Campo("NUM_DOC"), l);
    Conjunto numerosEntradas;
    for (const auto& [n, l] : entradas)
        numerosEntradas.insert(n);
    EXPECT_EQ(numerosEntradas, DocumentosDoMes(c, m, 0));
    EXPECT_EQ(numerosEntradas, (Conjunto{"8001", "8002", "8003", "8004"}));
    if (entradas.count("8002")) {
        EXPECT_EQ(entradas.at("8002").Campo("DT_E_S"), entradas.at("8002").Campo("DT_DOC"));
    }
    if (entradas.count("8001")) {
        EXPECT_EQ(entradas.at("8001").Campo("DT_E_S"), Ddmmaaaa(m.UltimoDia()));
    }

    // C100 of the exits: the sale of the last minute, the second company's sale, the cancelled one
    // (situation 02) and the export are all the month's.
    const Conjunto doMes = DocumentosDoMes(c, m, 1);
    for (const char* n : {"9001", "9002", "9003", "9005"}) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(doMes.count(n));
        EXPECT_TRUE(saidas.count(n));
    }
    if (saidas.count("9003")) {
        EXPECT_EQ(saidas.at("9003").Campo("COD_SIT"), "02");
    }

    // The IPI of the entries: C190 and E510 hold the same, the plain sum (by hand: 10 % of
    // 4.000,00, 3.000,00 and 5.000,00, 1.200,00).
    const long long ipi = IpiDasEntradas(c, m);
    EXPECT_EQ(ipi, 120000);
    long long c190 = 0;
    std::string indOper;
    for (const auto& l : a.Linhas) {
        if (l.Reg() == "C100") indOper = l.Campo("IND_OPER");
        if (l.Reg() == "C190" && indOper == "0") c190 += Centavos(l.Campo("VL_IPI"));
    }
    EXPECT_EQ(c190, ipi) << "C190 VL_IPI of the entries";
    long long e510 = 0;
    for (const auto& l : a.Registros("E510"))
        if (l.Campo("CFOP") < "4") e510 += Centavos(l.Campo("VL_IPI"));
    if (!a.Registros("E500").empty()) {
        EXPECT_EQ(e510, ipi) << "E510 VL_IPI of CFOP 1 to 3";
    }

    // The export cleared in the last minute: its 1100 and the note in 1105.
    const auto r1100 = a.Registros("1100");
    EXPECT_EQ(r1100.size(), 1u) << "1100 of the export cleared on the last day";
    const auto notas1105 = a.Valores("1105", "NUM_DOC");
    EXPECT_EQ(Conjunto(notas1105.begin(), notas1105.end()), Conjunto{"9005"});

    // Block G (from "004"): the asset bought in the last minute is the month's acquisition ("IM"),
    // not an opening balance, and stays out of G110's opening balance; the one written off then
    // leaves in the month ("OT", an exit without a document).
    if (codigo >= "004") {
        ASSERT_EQ(a.Registros("G110").size(), 1u) << "G110 of the month's CIAP installments";
        std::map<std::string, Conjunto> movimentos;
        for (const auto& l : a.Registros("G125"))
            movimentos[l.Campo("COD_IND_BEM")].insert(l.Campo("TIPO_MOV"));
        EXPECT_EQ(movimentos["BEM-ULT"], Conjunto{"IM"});
        EXPECT_TRUE(movimentos["BEM-BX"].count("OT"));
        EXPECT_EQ(a.Registros("G110").front().Campo("SALDO_IN_ICMS"), "864,00");
    }

    // Block K (from "010"): the steel entered in the last minute is the period's closing stock, the
    // order programmed then is the month's production, open at the period's end, with the steel
    // its requisition took then.
    if (codigo >= "010") {
        const auto k200 = a.Registros("K200");
        ASSERT_EQ(k200.size(), 1u) << "K200 of the stock entered in the last minute";
        EXPECT_EQ(k200.front().Campo("QTD"), "100,000");
        const auto k230 = a.Registros("K230");
        ASSERT_EQ(k230.size(), 1u) << "K230 of the order programmed in the last minute";
        EXPECT_EQ(k230.front().Campo("DT_INI_OP"), Ddmmaaaa(m.UltimoDia()));
        EXPECT_EQ(k230.front().Campo("DT_FIN_OP"), "");
        EXPECT_EQ(k230.front().Campo("QTD_ENC"), "40,000");
        const auto k235 = a.Registros("K235");
        ASSERT_EQ(k235.size(), 1u) << "K235 of the steel requisitioned in the last minute";
        EXPECT_EQ(k235.front().Campo("QTD"), "25,000");
    }
}

INSTANTIATE_TEST_SUITE_P(Codigos, EfdMesDeBorda,
                         ::testing::Values("002", "003", "004", "005", "006", "007", "008", "009", "010",
                                           "011", "012", "013", "014", "015", "016", "017", "018"));

} // namespace
