// The detail window on the demo database, as a tax user sees it: the demo month of the São
// Paulo group before and after "Apurar", read from the controls.
#include <gtest/gtest.h>

#include <QApplication>

#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "assessment/f_apuracao_detalhe.h"
#include "assessment/f_apuracao_lista.h"
#include "erpdb/demo.h"
#include "erpdb/fixture.h"
#include "platform/core/decimal.h"
#include "platform/core/displayformat.h"
#include "platform/db/db.h"
#include "platform/ui/ui.h"
#include "tests/support/banco_demo.h"
#include "tests/support/janela_teste.h"

using namespace platform::ui;
using platform::Variant;

namespace {

class MesDemo : public testsupport::JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        testsupport::GeraDemo(f.connection(), {.documents = 700});
        modalScript().watchdogMs = 20000;
    }
    void TearDown() override {
        if (lista) lista->free();
        JanelaTeste::TearDown();
    }
    double soma(const std::string& sql) { return f.connection().selectValue(sql).asFloat(); }
    TF_ApuracaoIcmsIPI* lista = nullptr;
};

// An amount as the window shows it: "2.129.331,08", "0,00".
bool valorFormatado(const std::string& s) {
    return std::regex_match(s, std::regex(R"(-?\d{1,3}(\.\d{3})*,\d{2})"));
}

TEST_F(MesDemo, TheDemoMonthCalculatedShowsEverySummaryWithFigures) {
    lista = Form::create<TF_ApuracaoIcmsIPI>();
    F_ApuracaoIcmsIPI = lista;
    lista->show();
    application().processMessages();
    ASSERT_EQ(lista->QryEmpresa.fieldByName("CODIGO_EMPRESA").asInteger(), 1);
    ASSERT_TRUE(
        lista->MainTable->locate("DATA_INICIAL", Variant(platform::DateTime::fromCivil(2024, 11, 1))));
    whenModalShown([&](Form& janela) {
        auto& d = static_cast<TF_ApuracaoIcmsIPIDetalhe&>(janela);
        // The options of a stored period show their selection the first time.
        EXPECT_EQ(d.rgpAtividade->itemIndex(), 0);
        EXPECT_EQ(d.rdgRegistro1100->itemIndex(), 0);
        d.PageControl1->setActivePage(d.TabSheet4);
        application().processMessages();
        d.btnApurar->click();
        application().processMessages();

        // Own operations: the debit of the group's valid documents, shown as on paper.
        const double debito =
            soma("SELECT SUM(VALOR_ICMS) FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS WHERE CODIGO_EMPRESA IN (1, 2)"
                 " AND DATA_EMISSAO >= TO_DATE('01/11/2024', 'DD/MM/YYYY') AND DATA_EMISSAO < "
                 "TO_DATE('01/12/2024', 'DD/MM/YYYY')"
                 " AND NVL(SITUACAO_NFE, 'A') NOT IN ('C', 'G')");
        auto* edtDebito = d.find<DBEdit>("edtVALOR_IMPOSTO_ICMS_DEBITO");
        ASSERT_NE(edtDebito, nullptr);
        EXPECT_EQ(edtDebito->text(), platform::formatFloat("#,0.00", platform::roundHalfAway(debito, 2)));
        for (const char* n :
             {"edtOUTROS_CREDITO_ICMS", "edtDEBITOS_EXTRA_APURACAO", "edtIMPOSTO_RECOLHER_ICMS",
              "edtSALDOCR_TRANS_SEGUINTE_ICMS", "edtVALOR_IMPOSTO_IPI_DEBITO"}) {
            auto* e = d.find<DBEdit>(n);
            ASSERT_NE(e, nullptr) << n;
            EXPECT_TRUE(valorFormatado(e->text())) << n << ": " << e->text();
        }
        EXPECT_NE(d.find<DBEdit>("edtOUTROS_CREDITO_ICMS")->text(), "0,00"); // the presumed credit
        // Paid outside the assessment: the rate differential of use and consumption, whose document
        // code is a special debit, of the group's regular incoming documents; the state funds belong
        // to Mato Grosso and Mato Grosso do Sul, so the group owes none of them.
        const double especial =
            soma("SELECT SUM(TRUNC(I.VALOR_ICMS_DIFERENCIAL, 2)) FROM OBRIX_NFE.NOTA_FISCAL N"
                 " JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL"
                 " WHERE N.CODIGO_EMPRESA IN (1, 2) AND N.TIPO_DOCUMENTO = 0 AND N.COD_SIT = '00'"
                 " AND I.VALOR_ICMS_DIFERENCIAL > 0 AND N.DATA_SAIDA_ENTRADA >= TO_DATE('01/11/2024', "
                 "'DD/MM/YYYY')"
                 " AND N.DATA_SAIDA_ENTRADA < TO_DATE('01/12/2024', 'DD/MM/YYYY')");
        EXPECT_GT(especial, 0);
        EXPECT_EQ(d.find<DBEdit>("edtDEBITOS_EXTRA_APURACAO")->text(),
                  platform::formatFloat("#,0.00", platform::roundHalfAway(especial, 2)));

        // Every tab with figures: ST in two states, DIFAL, FCP; the notice. No fund's tab.
        for (TabSheet* aba : {d.TabICMSST, d.TabDIFAL, d.TabFCP})
            EXPECT_TRUE(aba->tabVisible()) << aba->caption();
        for (TabSheet* aba : {d.TabFUNDERSUL, d.TabFUNDEINFRA})
            EXPECT_FALSE(aba->tabVisible()) << aba->caption();
        auto* uf = d.dcgICMSST->columnByField("UF");
        EXPECT_EQ(d.Q_ResumoIcmsST.recordCount(), 2);
        EXPECT_EQ(d.dcgICMSST->textAt(1, uf) + "/" + d.dcgICMSST->textAt(2, uf), "RJ/SP");
        // The first state's debits in its panel beside the list.
        auto* debitoSt = d.find<DBEdit>("edtST_VALOR_IMPOSTO_DEBITO");
        ASSERT_NE(debitoSt, nullptr);
        EXPECT_EQ(d.Q_ResumoIcmsST.recNo(), 1);
        EXPECT_TRUE(valorFormatado(debitoSt->text())) << debitoSt->text();
        EXPECT_NE(debitoSt->text(), "0,00");
        EXPECT_GT(d.Q_ResumoDIFAL.recordCount(), 0);
        EXPECT_GT(d.Q_ResumoFCP.recordCount(), 0);
        EXPECT_EQ(d.Q_ResumoFundersul.recordCount(), 0);
        EXPECT_TRUE(d.pnlPeriodoInconsistencia->isVisible());
        d.close();
    });
    lista->B_Altera->click();
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(MesDemo, EachStateFundIsOnTheEstablishmentOfItsState) {
    // The fund lines of the month by the establishment's state, and what they are owed on, in
    // plain SQL over the documents: FUNDERSUL is the items' own amount (Mato Grosso do Sul), FEEF
    // 10 % of the presumed credit of the sales (Mato Grosso).
    const auto linhas = [&](const char* origem, const char* uf) {
        return soma(std::string("SELECT NVL(SUM(I.VALOR), 0) FROM OBRIX_FIS.APURACAO_ICMS_ITEM I"
                                " JOIN OBRIX_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = I.ID_APURACAO_ICMS"
                                " JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA"
                                " WHERE I.ORIGEM = '") +
                    origem + "' AND E.UF = '" + uf + "'");
    };
    const auto documentos = [&](const char* coluna, const char* uf) {
        return soma(std::string("SELECT NVL(SUM(V.") + coluna +
                    "), 0) FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V JOIN OBRIX_FIS.EMPRESA E"
                    " ON E.CODIGO_EMPRESA = V.CODIGO_EMPRESA WHERE E.UF = '" +
                    uf +
                    "' AND NVL(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')"
                    " AND V.DATA_EMISSAO >= TO_DATE('01/11/2024', 'DD/MM/YYYY')"
                    " AND V.DATA_EMISSAO < TO_DATE('01/12/2024', 'DD/MM/YYYY')");
    };
    EXPECT_GT(linhas("U", "MS"), 0);
    EXPECT_NEAR(linhas("U", "MS"), documentos("VALOR_FUNDERSUL", "MS"), 0.005);
    EXPECT_GT(linhas("F", "MT"), 0);
    EXPECT_NEAR(linhas("F", "MT"),
                platform::roundHalfAway(
                    documentos("VALOR_CREDITO_PRESUMIDO + V.VALOR_DESONERACAO_ICMS", "MT") * 0.1, 2),
                0.005);
    for (const char* origem : {"F", "U", "I"})
        EXPECT_EQ(linhas(origem, "SP"), 0) << origem;
    // The FUNDERSUL line carries its due date.
    EXPECT_EQ(soma("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS_ITEM WHERE ORIGEM = 'U' AND DATA_VENCIMENTO "
                   "IS NULL"),
              0);
}

} // namespace
