#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>

#include "erpdb/demo.h"
#include "erpdb/schema.h"
#include "platform/core/datetime.h"
#include "platform/db/params.h"
#include "tests/support/banco_demo.h"

namespace {

using platform::DateTime;
using platform::db::Connection;
using platform::db::Params;

// The group's documents of a month, read from the document tables themselves: outgoing by issue,
// incoming by entry, cancelled and denied ones apart.
constexpr const char* kIcmsDosDocumentos =
    "SELECT NVL(SUM(I.VALOR_ICMS), 0) FROM OBRIX_NFE.NOTA_FISCAL N "
    "JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
    "WHERE N.CODIGO_EMPRESA IN (1, :segunda) AND N.TIPO_DOCUMENTO = :tipo AND NVL(N.SITUACAO_NFE, 'A') NOT "
    "IN ('C', "
    "'G') "
    "AND DECODE(N.TIPO_DOCUMENTO, 1, N.DATA_EMISSAO, NVL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO)) >= :ini "
    "AND DECODE(N.TIPO_DOCUMENTO, 1, N.DATA_EMISSAO, NVL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO)) < :fim";

// A demo large enough that each older month of the principal company alone has every kind of
// operation of its year.
const erpdb::DemoOptions kOpcoes{.documents = 1400, .seed = 11};

class MesesAnteriores : public ::testing::Test {
protected:
    static void SetUpTestSuite() { conn_ = testsupport::BancoDemo(kOpcoes, &summary_).release(); }
    static void TearDownTestSuite() {
        delete conn_;
        conn_ = nullptr;
    }
    static Connection& c() { return *conn_; }
    static Params mes(const erpdb::MesAnteriorDemo& m) {
        Params p;
        p.set("ini", DateTime::fromCivil(m.ano, m.mes, 1));
        p.set("fim", platform::addMonths(DateTime::fromCivil(m.ano, m.mes, 1), 1));
        return p;
    }
    static double valor(const std::string& sql, const Params& p) { return c().selectValue(sql, p).asFloat(); }
    static inline Connection* conn_ = nullptr;
    static inline erpdb::DemoSummary summary_;
};

TEST_F(MesesAnteriores, EachMonthHoldsTheGroupsDocumentsAndTheBaseMonthStaysAsItWas) {
    ASSERT_FALSE(erpdb::mesesAnterioresDemo().empty());
    for (const auto& m : erpdb::mesesAnterioresDemo()) {
        SCOPED_TRACE(m.leiaute);
        const Params p = mes(m);
        // The group's principal company, and its second one when the month's layout reads the
        // companies of the CNPJ; none of the others; a small month, as the options ask: a quarter of
        // the month's documents option a company, with its freight and electricity bills (the
        // factory shop's model 02 notes, printer coupons and telephone bills of the months to 2011
        // aside).
        const int empresas = m.mesmoCnpj ? 2 : 1;
        const int porEmpresa = erpdb::documentosMesAnterior(m, kOpcoes) / 4;
        const auto grupo =
            c().selectValue("SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL WHERE CODIGO_EMPRESA IN (1, 2) "
                            "AND DATA_EMISSAO >= :ini AND DATA_EMISSAO < :fim "
                            "AND TRIM(MODELO) NOT IN ('02', '2D', '22')",
                            p)
                .asInt64();
        EXPECT_GE(grupo, empresas * porEmpresa);
        // Every month also holds the ST sales to Rio de Janeiro and the export (two and one), the
        // freight rendered to a person of another state (and the sale it carries when the month has
        // none), in the months of a forklift bought for the CIAP that purchase; to 2022 the sale issued after
        // the month's voided numbers, from 2016 the three SAT receipts; the months of the first generation
        // (to 2011) the principal company's three documents of the records under C100 (a sale, its return, a
        // paper note), and in 2010 and 2011 its three loads issued in contingency.
        const int anoDoMes = 2 + 1 + 2 + 1 + (m.ano <= 2022 ? 1 : 0) + (m.ano >= 2016 ? 3 : 0);
        const int primeiraGeracao = (m.ano <= 2011 ? 3 : 0) + (m.ano == 2010 || m.ano == 2011 ? 3 : 0);
        EXPECT_LE(grupo, empresas * (porEmpresa + 3) + anoDoMes + primeiraGeracao);
        for (int empresa : {1, 2}) {
            Params q = p;
            q.set("e", empresa);
            EXPECT_EQ(c().selectValue("SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL WHERE CODIGO_EMPRESA = :e "
                                      "AND DATA_EMISSAO >= :ini AND DATA_EMISSAO < :fim",
                                      q)
                              .asInt64() > 0,
                      empresa == 1 || m.mesmoCnpj);
        }
        EXPECT_EQ(c().selectValue("SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL WHERE CODIGO_EMPRESA > 2 "
                                  "AND DATA_EMISSAO >= :ini AND DATA_EMISSAO < :fim",
                                  p)
                      .asInt64(),
                  0);
        // Only the principal company has the month's assessment.
        EXPECT_EQ(c().selectValue("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS WHERE DATA_INICIAL = :ini", p)
                      .asInt64(),
                  1);
    }
    // The base month's count is its own: the summary tells the documents of November 2024 only.
    Params b;
    b.set("ini", DateTime::fromCivil(2024, 11, 1));
    b.set("fim", DateTime::fromCivil(2024, 12, 1));
    EXPECT_EQ(c().selectValue("SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL WHERE DATA_EMISSAO >= :ini "
                              "AND DATA_EMISSAO < :fim",
                              b)
                  .asInt64(),
              summary_.documents);
}

// The documents a user of that year issued: the DIFAL of EC 87/2015 on sales to consumers of other
// states from 2016 on, the NFC-e from 2015 on; block K from the company's start date on.
TEST_F(MesesAnteriores, DocumentsAreThoseOfTheirYear) {
    for (const auto& m : erpdb::mesesAnterioresDemo()) {
        SCOPED_TRACE(m.leiaute);
        const Params p = mes(m);
        const auto difal =
            c().selectValue("SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL N JOIN OBRIX_NFE.ITEM_NOTA I "
                            "ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL WHERE N.DATA_EMISSAO >= :ini "
                            "AND N.DATA_EMISSAO < :fim AND I.VLR_ICMS_INTER_UF_DESTINO > 0",
                            p)
                .asInt64();
        const auto nfce = c().selectValue("SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL WHERE MODELO = '65' "
                                          "AND DATA_EMISSAO >= :ini AND DATA_EMISSAO < :fim",
                                          p)
                              .asInt64();
        EXPECT_EQ(difal > 0, m.ano >= 2016);
        EXPECT_TRUE(m.ano >= 2015 || nfce == 0);
        const auto blocoK =
            c().selectValue("SELECT A.GERA_BLOCO_K - CASE WHEN TRUNC(E.DATA_VIGENCIA_BLOCO_K) <= "
                            "A.DATA_INICIAL THEN 1 ELSE 0 END FROM OBRIX_FIS.APURACAO_ICMS A "
                            "JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA "
                            "WHERE A.DATA_INICIAL = :ini",
                            p)
                .asInt64();
        EXPECT_EQ(blocoK, 0);
    }
}

// The difference of the sales to consumers of other states shared as the year of the sale gives
// (EC 87/2015, ADCT art. 99): the origin's share of each item 60 % in 2016, 40 % in 2017, 20 % in
// 2018, none from 2019 on, the destination's the rest; the month's assessment debits the origin's
// shares under the company's own state (São Paulo), the group's sum by plain SQL over its items.
TEST_F(MesesAnteriores, TheDifferenceIsSharedWithTheOriginAsTheYearGives) {
    const std::map<int, double> kOrigem = {{2016, 60}, {2017, 40}, {2018, 20}};
    for (const auto& m : erpdb::mesesAnterioresDemo()) {
        if (m.ano < 2016) continue;
        SCOPED_TRACE(m.leiaute);
        Params p = mes(m);
        const double origem = kOrigem.count(m.ano) ? kOrigem.at(m.ano) : 0.0;
        p.set("origem", origem);
        p.set("segunda", 2);
        const std::string itens =
            "FROM OBRIX_NFE.NOTA_FISCAL N JOIN OBRIX_NFE.ITEM_NOTA I "
            "ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL "
            "WHERE N.DATA_EMISSAO >= :ini AND N.DATA_EMISSAO < :fim "
            "AND NVL(I.VLR_ICMS_INTER_UF_DESTINO, 0) + NVL(I.VR_ICMS_INTER_UF_REM, 0) > 0";
        EXPECT_GT(c().selectValue("SELECT COUNT(*) " + itens, p).asInt64(), 0);
        EXPECT_EQ(
            c().selectValue(
                   "SELECT COUNT(*) " + itens +
                       " AND ABS(NVL(I.VR_ICMS_INTER_UF_REM, 0) - ROUND((NVL(I.VLR_ICMS_INTER_UF_DESTINO, "
                       "0) + NVL(I.VR_ICMS_INTER_UF_REM, 0)) * :origem / 100, 2)) > 0.011",
                   p)
                .asInt64(),
            0);
        const double remetente = valor("SELECT NVL(SUM(I.VR_ICMS_INTER_UF_REM), 0) " + itens +
                                           " AND N.CODIGO_EMPRESA IN (1, :segunda) AND N.TIPO_DOCUMENTO = 1 "
                                           "AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')",
                                       p);
        EXPECT_EQ(remetente > 0, origem > 0);
        const double daEmpresa =
            valor("SELECT NVL(SUM(D.VALOR_SAIDA_DIFAL), 0) FROM OBRIX_FIS.APURACAO_DIFAL D "
                  "JOIN OBRIX_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = D.ID_APURACAO_ICMS "
                  "WHERE A.CODIGO_EMPRESA = 1 AND A.TIPO = 'P' AND A.DATA_INICIAL = :ini "
                  "AND D.ORIGEM = 'D' AND D.UF = 'SP'",
                  p);
        EXPECT_NEAR(daEmpresa, remetente, 0.005);
    }
}

// Calculated and closed: the debit and credit by documents are the establishment's sums over the
// documents of both its companies,
// the balances follow from the totals, whatever is left to pay has its payment data, the IPI row
// is closed with the ICMS row.
TEST_F(MesesAnteriores, EachMonthIsCalculatedAndClosed) {
    for (const auto& m : erpdb::mesesAnterioresDemo()) {
        SCOPED_TRACE(m.leiaute);
        Params p = mes(m);
        // Both companies of the establishment.
        p.set("segunda", 2);
        auto cur = c().openCursor(
            "SELECT A.ID_APURACAO_ICMS, A.VALOR_SAIDA, A.VALOR_ENTRADA, A.TOTAL_DEBITO, A.TOTAL_CREDITO, "
            "A.SALDO_DEVEDOR, A.SALDO_CREDOR_TRANSPORTAR, A.IMPOSTO_RECOLHER, A.DEDUCAO, A.DATA_FECHAMENTO, "
            "A.CODIGO_RECEITA_EFD, A.DATA_VENCIMENTO_RECOLHER, P.DATA_FECHAMENTO, P.VALOR_SAIDA "
            "FROM OBRIX_FIS.APURACAO_ICMS A JOIN OBRIX_FIS.APURACAO_IPI P ON P.ID_APURACAO_IPI = "
            "A.ID_APURACAO_ICMS "
            "WHERE A.CODIGO_EMPRESA = 1 AND A.TIPO = 'P' AND A.DATA_INICIAL = :ini",
            p);
        ASSERT_TRUE(cur.next());
        const auto id = cur.value(0).asInt64();
        Params s = p;
        s.set("tipo", 1);
        Params e = p;
        e.set("tipo", 0);
        const double saidas = valor(kIcmsDosDocumentos, s), entradas = valor(kIcmsDosDocumentos, e);
        EXPECT_GT(saidas, 0);
        EXPECT_NEAR(cur.value(1).asFloat(), saidas, 0.005);
        EXPECT_NEAR(cur.value(2).asFloat(), entradas, 0.005);
        const double debito = cur.value(3).asFloat(), credito = cur.value(4).asFloat();
        EXPECT_GE(debito, saidas);
        EXPECT_NEAR(cur.value(5).asFloat() - cur.value(6).asFloat(), debito - credito, 0.005);
        EXPECT_NEAR(cur.value(7).asFloat(), std::max(0.0, cur.value(5).asFloat() - cur.value(8).asFloat()),
                    0.005);
        EXPECT_FALSE(cur.value(9).isNull()) << "not closed";
        if (cur.value(7).asFloat() > 0) {
            EXPECT_EQ(cur.value(10).asString(), "100013");
            EXPECT_FALSE(cur.value(11).isNull());
        }
        EXPECT_FALSE(cur.value(12).isNull()) << "IPI row not closed";
        const std::string ipi =
            "SELECT NVL(SUM(I.VLR_IPI_ITEM), 0) FROM OBRIX_NFE.NOTA_FISCAL N JOIN OBRIX_NFE.ITEM_NOTA I "
            "ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL WHERE N.CODIGO_EMPRESA IN (1, :segunda) "
            "AND N.TIPO_DOCUMENTO = 1 AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G') "
            "AND N.DATA_EMISSAO >= :ini AND N.DATA_EMISSAO < :fim";
        EXPECT_NEAR(cur.value(13).asFloat(), valor(ipi, p), 0.005);
        // Every state's ST, DIFAL and FCP left to pay has its payment data.
        Params q;
        q.set("id", id);
        EXPECT_EQ(
            c().selectValue("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS_ST WHERE ID_APURACAO_ICMS = :id "
                            "AND IMPOSTO_RECOLHER > 0 AND (ID_TABELA_OBRIGACAO_ICMS IS NULL OR "
                            "CODIGO_RECEITA_EFD IS NULL OR DATA_VENCIMENTO_RECOLHER IS NULL)",
                            q)
                .asInt64(),
            0);
        EXPECT_EQ(
            c().selectValue("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_DIFAL WHERE ID_APURACAO_ICMS = :id "
                            "AND IMPOSTO_RECOLHER > 0 AND (ID_TABELA_OBRIGACAO_ICMS IS NULL OR "
                            "CODIGO_RECEITA_EFD IS NULL OR DATA_VENCIMENTO_RECOLHER IS NULL)",
                            q)
                .asInt64(),
            0);
        EXPECT_EQ(
            c().selectValue("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_DIFAL WHERE ID_APURACAO_ICMS = :id "
                            "AND IMPOSTO_RECOLHER > 0",
                            q)
                    .asInt64() > 0,
            m.ano >= 2016);
    }
}

// What each month's file is to show, read from the rows the month holds: a row per layout code.
// The adjustments entered by hand (E111 with São Paulo's code of a difference found by the taxpayer,
// E220 of Rio de Janeiro's ST), the CIAP installments from 2011 on, the export with its declaration,
// the freight rendered (model 07 before the CT-e, 08 in 2010, model 57 after), the fiscal printer to 2015 and
// the SAT receipts from 2016, the NF-e numbers voided in the month to 2022.
TEST_F(MesesAnteriores, EachMonthHoldsWhatItsLayoutWrites) {
    struct Caso {
        const char* leiaute;
        const char* modeloFrete;
        bool ciap, ecf, sat, inutilizadas;
    };
    const Caso casos[] = {
        {"002", "07", false, true, false, true}, {"003", "08", false, true, false, true},
        {"004", "07", true, true, false, true},  {"005", "57", true, true, false, true},
        {"006", "57", true, true, false, true},  {"007", "57", true, true, false, true},
        {"008", "57", true, true, false, true},  {"009", "57", true, true, false, true},
        {"010", "57", true, false, true, true},  {"011", "57", true, false, true, true},
        {"012", "57", true, false, true, true},  {"013", "57", true, false, true, true},
        {"014", "57", true, false, true, true},  {"015", "57", true, false, true, true},
        {"016", "57", true, false, true, true},  {"017", "57", true, false, true, false},
    };
    ASSERT_EQ(erpdb::mesesAnterioresDemo().size(), std::size(casos));
    std::size_t i = 0;
    for (const auto& m : erpdb::mesesAnterioresDemo()) {
        const Caso& k = casos[i++];
        SCOPED_TRACE(m.leiaute);
        ASSERT_EQ(std::string(m.leiaute), k.leiaute);
        auto conta = [&](const std::string& sql, Params q = {}) {
            q.set("ini", DateTime::fromCivil(m.ano, m.mes, 1));
            q.set("fim", platform::addMonths(DateTime::fromCivil(m.ano, m.mes, 1), 1));
            return c().selectValue(sql, q).asInt64();
        };
        EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS_ITEM I JOIN OBRIX_FIS.APURACAO_ICMS A "
                        "ON A.ID_APURACAO_ICMS = I.ID_APURACAO_ICMS WHERE A.CODIGO_EMPRESA = 1 "
                        "AND A.DATA_INICIAL = :ini AND I.CODIGO_AJUSTE = 'SP000202' AND I.AUTOMATICO = 0"),
                  1);
        EXPECT_EQ(
            conta("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS_ST_ITEM I JOIN OBRIX_FIS.APURACAO_ICMS_ST S "
                  "ON S.ID_APURACAO_ICMS_ST = I.ID_APURACAO_ICMS_ST JOIN OBRIX_FIS.APURACAO_ICMS A "
                  "ON A.ID_APURACAO_ICMS = S.ID_APURACAO_ICMS WHERE A.CODIGO_EMPRESA = 1 "
                  "AND A.DATA_INICIAL = :ini AND S.UF = 'RJ' AND LENGTH(I.CODIGO_AJUSTE) = 8 "
                  "AND SUBSTR(I.CODIGO_AJUSTE, 1, 3) = 'RJ1'"),
            1);
        // The ST sales to the state of the substitute's registration, and the export with its invoice.
        EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL N JOIN OBRIX_NFE.ITEM_NOTA I "
                        "ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL WHERE N.CODIGO_EMPRESA = 1 AND I.CFOP = 6401 "
                        "AND I.VALOR_ICMS_ST > 0 AND N.DATA_EMISSAO >= :ini AND N.DATA_EMISSAO < :fim"),
                  2);
        EXPECT_GE(conta("SELECT COUNT(*) FROM OBRIX_VEN.INVOICE WHERE CODIGO_EMPRESA = 1 AND DATA_BL >= :ini "
                        "AND DATA_BL < :fim AND TRIM(NUMERO_DECLARACAO_EXP) IS NOT NULL"),
                  1);
        if (k.ciap) {
            EXPECT_GT(conta("SELECT COUNT(*) FROM OBRIX_FIS.CONTA_CORRENTE_CIAP C JOIN OBRIX_FIS.BEM B "
                            "ON B.ID_BEM = C.ID_BEM WHERE B.CODIGO_EMPRESA = 1 AND C.DATA_REFERENCIA >= :ini "
                            "AND C.DATA_REFERENCIA < :fim AND C.NUMERO_PARCELA BETWEEN 1 AND 48"),
                      0)
                << "CIAP installments";
        }
        Params fr;
        fr.set("modelo", std::string(k.modeloFrete));
        EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL N JOIN OBRIX_NFE.ITEM_NOTA I "
                        "ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL WHERE N.CODIGO_EMPRESA = 1 "
                        "AND N.TIPO_DOCUMENTO = 1 AND TRIM(N.MODELO) = :modelo AND I.CFOP = 6357 "
                        "AND N.DATA_EMISSAO >= :ini AND N.DATA_EMISSAO < :fim",
                        fr),
                  1)
            << "freight rendered";
        EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.REDUCAO_Z WHERE CODIGO_EMPRESA = 1 AND DATA >= :ini "
                        "AND DATA < :fim") > 0,
                  k.ecf);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL WHERE CODIGO_EMPRESA = 1 "
                        "AND TRIM(MODELO) = '59' AND DATA_EMISSAO >= :ini AND DATA_EMISSAO < :fim"),
                  k.sat ? 3 : 0);
        EXPECT_EQ(
            conta("SELECT NVL(SUM(NUMERO_FINAL - NUMERO_INICIAL + 1), 0) FROM OBRIX_MAT.INUTILIZACAO_NFE "
                  "WHERE CODIGO_EMPRESA = 1 AND DATA >= :ini AND DATA < :fim"),
            k.inutilizadas ? 2 : 0);
        // Own and third-party NF-e with items, and debits, in every month.
        EXPECT_GT(
            conta("SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL WHERE CODIGO_EMPRESA = 1 AND EMITENTE = 1 "
                  "AND TRIM(MODELO) = '55' AND DATA_SAIDA_ENTRADA >= :ini AND DATA_SAIDA_ENTRADA < :fim"),
            0);
        EXPECT_GT(
            conta("SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL WHERE CODIGO_EMPRESA = 1 AND EMITENTE = 0 "
                  "AND TIPO_DOCUMENTO = 1 AND TRIM(MODELO) = '55' AND DATA_EMISSAO >= :ini "
                  "AND DATA_EMISSAO < :fim"),
            0);
    }
    // No voided number is a document's number: the numbers of the CNPJ's own NF-e of series 1.
    EXPECT_EQ(
        c().selectValue("SELECT COUNT(*) FROM OBRIX_MAT.INUTILIZACAO_NFE U JOIN OBRIX_NFE.NOTA_FISCAL N "
                        "ON N.CODIGO_EMPRESA IN (1, 2) AND N.EMITENTE = 0 AND TRIM(N.MODELO) = '55' "
                        "AND N.SERIE = '1' AND TO_NUMBER(N.DOCUMENTO) BETWEEN U.NUMERO_INICIAL "
                        "AND U.NUMERO_FINAL WHERE U.CODIGO_EMPRESA = 1 AND U.DATA < DATE '2024-11-01'")
            .asInt64(),
        0);
}

// The second company of the establishment (company 1's CNPJ and state registration) in every month
// of the files that cover the establishment, from March 2012: its sales and purchases on NF-e, its
// electricity bill (model 06) and the freight it took (CT-e), dated in the month; and, wherever in
// the generation they were made, no two own NF-e of the CNPJ share a model, series and number.
TEST_F(MesesAnteriores, TheEstablishmentsSecondCompanyHasItsDocumentsInEveryMonthFrom2012) {
    struct Caso {
        const char* sql;
        const char* oQue;
    };
    const Caso casos[] = {
        {"SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL N WHERE N.CODIGO_EMPRESA = 2 AND N.TIPO_DOCUMENTO = 1 "
         "AND TRIM(N.MODELO) = '55' AND NVL(N.SITUACAO_NFE, 'A') = 'A' AND N.DATA_EMISSAO >= :ini "
         "AND N.DATA_EMISSAO < :fim AND EXISTS (SELECT 1 FROM OBRIX_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = "
         "N.ID_NOTA_FISCAL AND TRUNC(I.CFOP / 1000) IN (5, 6) AND I.VALOR_ICMS > 0)",
         "taxed sales"},
        {"SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL N WHERE N.CODIGO_EMPRESA = 2 AND N.TIPO_DOCUMENTO = 0 "
         "AND TRIM(N.MODELO) = '55' AND N.DATA_SAIDA_ENTRADA >= :ini AND N.DATA_SAIDA_ENTRADA < :fim",
         "purchases"},
        {"SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL N WHERE N.CODIGO_EMPRESA = 2 AND TRIM(N.MODELO) = '06' "
         "AND N.DATA_EMISSAO >= :ini AND N.DATA_EMISSAO < :fim",
         "electricity bill"},
        {"SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL N WHERE N.CODIGO_EMPRESA = 2 AND N.TIPO_DOCUMENTO = 0 "
         "AND TRIM(N.MODELO) = '57' AND N.DATA_EMISSAO >= :ini AND N.DATA_EMISSAO < :fim",
         "freight taken"},
    };
    for (const auto& m : erpdb::mesesAnterioresDemo()) {
        SCOPED_TRACE(m.leiaute);
        const Params p = mes(m);
        for (const auto& k : casos)
            EXPECT_EQ(c().selectValue(k.sql, p).asInt64() > 0, m.ano >= 2012) << k.oQue;
    }
    EXPECT_EQ(c().selectValue("SELECT COUNT(*) FROM (SELECT E.CGC, TRIM(N.MODELO), N.SERIE, N.DOCUMENTO "
                              "FROM OBRIX_NFE.NOTA_FISCAL N JOIN OBRIX_FIS.EMPRESA E "
                              "ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA WHERE N.EMITENTE = 0 "
                              "AND TRIM(N.MODELO) IN ('55', '65') "
                              "GROUP BY E.CGC, TRIM(N.MODELO), N.SERIE, N.DOCUMENTO HAVING COUNT(*) > 1)")
                  .asInt64(),
              0);
}

} // namespace
