#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "erpdb/demo.h"
#include "erpdb/schema.h"
#include "platform/core/datetime.h"
#include "platform/db/params.h"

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
    static void SetUpTestSuite() {
        conn_ = erpdb::openMemoryDatabase().release();
        summary_ = erpdb::generateDemo(*conn_, kOpcoes);
    }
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
        // The months of the first generation (to 2011) also hold its ST sales to Rio de Janeiro, its
        // export and, from 2010, a forklift bought for the CIAP, and the principal company's three
        // documents of the records under C100 (a sale, its return, a paper note).
        const int primeiraGeracao = m.ano <= 2011 ? 4 + 3 : 0;
        EXPECT_LE(grupo, empresas * (porEmpresa + 3) + primeiraGeracao);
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

// Calculated and closed: the debit and credit by documents are the group's sums over its documents
// (the principal company's alone in a month of a layout of one company),
// the balances follow from the totals, whatever is left to pay has its payment data, the IPI row
// is closed with the ICMS row.
TEST_F(MesesAnteriores, EachMonthIsCalculatedAndClosed) {
    for (const auto& m : erpdb::mesesAnterioresDemo()) {
        SCOPED_TRACE(m.leiaute);
        Params p = mes(m);
        // The group's second company, or the principal again when the month's layout takes it alone.
        p.set("segunda", m.umaEmpresa ? 1 : 2);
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

} // namespace
