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

using namespace platform::ui;
using platform::Variant;

namespace {

class MesDemo : public ::testing::Test {
protected:
    void SetUp() override {
        f.connection().setUser("FISCAL");
        erpdb::generateDemo(f.connection(), {.documents = 700});
        dataBase = std::make_unique<platform::db::Database>("Data_Base");
        dataBase->attach(&f.connection());
        modalScript().enabled = true;
        modalScript().watchdogMs = 20000;
        modalScript().onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
        dialogs_->onFailure = [](const std::string& p) { ADD_FAILURE() << p; };
        application().setExceptionHandler(
            [this](QObject*, const std::exception& e) { erros.push_back(e.what()); });
    }
    void TearDown() override {
        EXPECT_EQ(pendingModalActions(), 0) << "modal actions left unused";
        EXPECT_EQ(dialogs_->pending(), 0u) << "dialog answers left unused";
        clearModalActions();
        if (lista) lista->free();
        application().setExceptionHandler(nullptr);
        application().processMessages();
        dataBase.reset();
    }
    double soma(const std::string& sql) { return f.connection().selectValue(sql).asFloat(); }

    erpdb::Fixture f;
    std::unique_ptr<platform::db::Database> dataBase;
    ScopedScriptedDialogs dialogs_;
    std::vector<std::string> erros;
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
        EXPECT_NE(d.find<DBEdit>("edtOUTROS_CREDITO_ICMS")->text(), "0,00");    // the presumed credit
        EXPECT_NE(d.find<DBEdit>("edtDEBITOS_EXTRA_APURACAO")->text(), "0,00"); // FEEF and FUNDERSUL

        // Every tab with figures: ST in two states, DIFAL, FCP, the funds; the notice.
        for (TabSheet* aba : {d.TabICMSST, d.TabDIFAL, d.TabFCP, d.TabFUNDERSUL, d.TabFUNDEINFRA})
            EXPECT_TRUE(aba->tabVisible()) << aba->caption();
        auto* uf = d.dcgICMSST->columnByField("UF");
        EXPECT_EQ(d.Q_ResumoIcmsST.recordCount(), 2);
        EXPECT_EQ(d.dcgICMSST->textAt(1, uf) + "/" + d.dcgICMSST->textAt(2, uf), "RJ/SP");
        auto* debitoSt = d.dcgICMSST->columnByField("VALOR_IMPOSTO_ICMS_DEBITO");
        EXPECT_TRUE(valorFormatado(d.dcgICMSST->textAt(1, debitoSt)));
        EXPECT_NE(d.dcgICMSST->textAt(1, debitoSt), "0,00");
        EXPECT_GT(d.Q_ResumoDIFAL.recordCount(), 0);
        EXPECT_GT(d.Q_ResumoFCP.recordCount(), 0);
        EXPECT_EQ(d.Q_ResumoFundersul.recordCount(), 1);
        auto* fundeinfra = d.grdFundeinfra->columnByField("VALOR");
        EXPECT_TRUE(valorFormatado(d.grdFundeinfra->textAt(1, fundeinfra)))
            << d.grdFundeinfra->textAt(1, fundeinfra);
        EXPECT_TRUE(d.pnlPeriodoInconsistencia->isVisible());
        d.close();
    });
    lista->B_Altera->click();
    EXPECT_TRUE(erros.empty()) << erros.front();
}

} // namespace
