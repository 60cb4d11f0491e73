// How often "Apurar" and "Fechar" read the period's own-operations summary (a statement over every
// document of the month): once for a calculation, once for a closing, counted through the
// session's statement trace; and what the window shows and stores then is the month's figures.
#include "tests/assessment_launch/janela.h"

#include "assessment/apuracao_dados.h"
#include "platform/core/decimal.h"
#include "platform/core/displayformat.h"
#include "platform/db/trace.h"

using platform::Variant;

namespace {

using obxtest::clica;

class LeiturasDoResumo : public obxtest::JanelaDetalhe {
protected:
    void SetUp() override {
        JanelaDetalhe::SetUp();
        emp = f.company({.razaoSocial = "Alfa Ltda"});
        id = periodo({.empresa = emp, .ano = 2024, .mes = 11});
        f.connection().execute(
            "INSERT INTO OBRIX_FIS.TABELA_OBRIGACAO_ICMS (ID_TABELA_OBRIGACAO_ICMS, CODIGO_OBRIGACAO,"
            " DESCRICAO) VALUES (1, '000', 'ICMS a recolher')");
        // The payment of the ICMS to pay, so that the month closes.
        f.connection().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET ID_TABELA_OBRIGACAO_ICMS = 1,"
                               " CODIGO_RECEITA_EFD = '100013', DATA_VENCIMENTO_RECOLHER = "
                               "TO_DATE('09/12/2024', 'DD/MM/YYYY')");
        auto rj = f.participant({.uf = "RJ"});
        for (double unitario : {1500.0, 730.25})
            f.document({.empresa = emp,
                        .participante = rj,
                        .itens = {{.quantidade = 2,
                                   .valorUnitario = unitario,
                                   .cfop = 6102,
                                   .aliquotaIcms = 12,
                                   .cstIpi = "50",
                                   .aliquotaIpi = 10}}});
    }
    // The opens of the summary's statement among the statements `acao` ran.
    long leituras(const std::function<void()>& acao) {
        platform::db::StatementTrace trace;
        f.connection().setTrace(&trace);
        acao();
        f.connection().setTrace(nullptr);
        long n = 0;
        for (const auto& s : trace.statements())
            if (s.kind == platform::db::TracedStatement::Kind::Query && s.sql &&
                *s.sql == assessment::kSqlQryResumo)
                ++n;
        return n;
    }
    double soma(const std::string& coluna) {
        return platform::roundHalfAway(
            f.connection()
                .selectValue(
                    "SELECT SUM(" + coluna +
                    ") FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS WHERE CODIGO_EMPRESA = " + std::to_string(emp))
                .asFloat(),
            2);
    }
    std::string mostrado(TF_ApuracaoIcmsIPIDetalhe& d, const char* edit) {
        auto* e = d.find<platform::ui::DBEdit>(edit);
        return e ? e->text() : "(no " + std::string(edit) + ")";
    }
    int emp = 0;
    std::int64_t id = 0;
};

TEST_F(LeiturasDoResumo, ApurarAndFecharReadTheSummaryOnceAndShowTheMonthsFigures) {
    const double icms = soma("VALOR_ICMS"), ipi = soma("VLR_IPI_ITEM");
    ASSERT_GT(icms, 0);
    ASSERT_GT(ipi, 0);
    naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        for (int vez = 0; vez < 2; ++vez) { // a second calculation reads it once again
            SCOPED_TRACE(vez);
            EXPECT_EQ(leituras([&] { clica(d.btnApurar); }), 1);
            EXPECT_EQ(mostrado(d, "edtVALOR_IMPOSTO_ICMS_DEBITO"), platform::formatFloat("#,0.00", icms));
            EXPECT_EQ(mostrado(d, "edtVALOR_IMPOSTO_IPI_DEBITO"), platform::formatFloat("#,0.00", ipi));
        }
        EXPECT_EQ(d.btnReabrir->caption(), "Fechar");
        EXPECT_EQ(leituras([&] { clica(d.btnReabrir); }), 1);
        EXPECT_EQ(d.btnReabrir->caption(), "Reabrir");
        EXPECT_EQ(mostrado(d, "edtVALOR_IMPOSTO_ICMS_DEBITO"), platform::formatFloat("#,0.00", icms));
    });
    EXPECT_TRUE(erros.empty()) << erros.front();
    // What the closing stored: the month's figures in the period's row and its IPI row.
    EXPECT_DOUBLE_EQ(
        f.connection()
            .selectValue("SELECT VALOR_SAIDA FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = " +
                         std::to_string(id))
            .asFloat(),
        icms);
    EXPECT_DOUBLE_EQ(
        f.connection()
            .selectValue("SELECT VALOR_SAIDA FROM OBRIX_FIS.APURACAO_IPI WHERE ID_APURACAO_IPI = " +
                         std::to_string(id))
            .asFloat(),
        ipi);
}

} // namespace
