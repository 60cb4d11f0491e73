// The period list and the detail window on a small database: the list's rows and columns, a
// new period entered through the detail window, the summaries it shows, the deletion.
#include <gtest/gtest.h>

#include <QApplication>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "assessment/f_apuracao_detalhe.h"
#include "assessment/f_apuracao_lista.h"
#include "erpdb/fixture.h"
#include "erpdb/packages.h"
#include "framework/geradores.h"
#include "platform/core/errors.h"
#include "platform/db/db.h"
#include "platform/ui/ui.h"
#include "tests/support/janela_teste.h"

using namespace platform::ui;
using platform::DateTime;
using platform::Variant;

namespace {

// Drives the real list and detail windows over three companies and three periods. A test opens the
// list with abre, registers what to do inside the detail window with whenModalShown, and then
// clicks the button that opens it; the click returns once that window has closed, so checks on the
// stored result come after it.
class Janelas : public testsupport::JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        // Screenshots are taken only when OBX_SHOTS names a directory; otherwise shots stays empty
        // and the tests skip them.
        if (!qgetenv("OBX_SHOTS").isEmpty()) shots = qgetenv("OBX_SHOTS").toStdString();
        // This company and the next share CNPJ and state registration, so the list treats them as
        // one group; Gama stands apart.
        a = f.company(
            {.razaoSocial = "Alfa Matriz", .cnpj = "11222333000181", .inscricaoEstadual = "110042490114"});
        b = f.company(
            {.razaoSocial = "Alfa Filial", .cnpj = "11222333000181", .inscricaoEstadual = "110042490114"});
        g = f.company({.razaoSocial = "Gama Ltda"});
        out = f.assessment({.empresa = a, .ano = 2024, .mes = 10});
        nov = f.assessment({.empresa = a, .ano = 2024, .mes = 11});
        f.assessment({.empresa = g, .ano = 2024, .mes = 11});
        // The return-of-sales history the periods carry over.
        f.connection().execute(
            "INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO)"
            " VALUES (8, 'Devolução de venda', 'D', 0)");
        // There is no WHERE clause: the three periods get history 8, which the option tests later
        // expect to find.
        f.connection().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET ID_HISTORICO_ICMS = 8");
    }
    void TearDown() override {
        // Tests that free the list themselves set the pointer to null, which keeps this from
        // freeing it twice.
        if (lista) lista->free();
        JanelaTeste::TearDown();
    }
    // Opens the list and handles the pending events, so its queries and controls are ready when
    // the test reads them. The window stays in lista for TearDown to free.
    TF_ApuracaoIcmsIPI* abre() {
        lista = Form::create<TF_ApuracaoIcmsIPI>();
        // The global pointer is set before the window is shown, so code that reaches the list
        // through it finds this instance.
        F_ApuracaoIcmsIPI = lista;
        lista->show();
        application().processMessages();
        return lista;
    }
    std::int64_t conta(const std::string& sql) { return f.connection().selectValue(sql).asInt64(); }
    TF_ApuracaoIcmsIPI* lista = nullptr;
    std::string shots;
    int a = 0, b = 0, g = 0;
    std::int64_t out = 0, nov = 0;
};

TEST_F(Janelas, ListShowsTheFirstGroupsPeriodsNewestFirstAndFollowsTheCompany) {
    auto* w = abre();
    EXPECT_EQ(w->caption(), "Apuração ICMS e IPI");
    // Three companies give two rows, because the two Alfa establishments form one group.
    EXPECT_EQ(w->QryEmpresa.recordCount(), 2);
    ASSERT_TRUE(w->MainTable->active());
    EXPECT_EQ(w->MainTable->recordCount(), 2);
    // The cursor stands on the first row after opening, so finding November there shows that the
    // newest period comes first.
    EXPECT_EQ(w->MainTable->fieldByName("ID_APURACAO_ICMS").asInt64(), nov);
    std::vector<std::string> titulos;
    for (int i = 0; i < w->cxGrid1->columnCount(); ++i)
        titulos.push_back(w->cxGrid1->column(i)->caption());
    EXPECT_EQ(titulos, (std::vector<std::string>{"Código", "Versão EFD", "Data Inicial", "Data Final",
                                                 "Data Fechamento", "Usuário Fechamento"}));
    EXPECT_FALSE(w->B_Localiza->isVisible());
    EXPECT_FALSE(w->B_Filtro->isVisible());
    EXPECT_FALSE(w->B_Print->isVisible());
    // Without the search buttons the tool bar shows one divider before "Sair", not two.
    std::vector<std::string> barra;
    // Takes the direct children alone, so widgets nested inside a button do not appear in the
    // comparison.
    for (QWidget* c : w->ToolBar1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c->isVisible()) barra.push_back(c->objectName().toStdString());
    // The children do not have to come in screen order; sorting by x gives the order the user sees
    // from left to right.
    std::sort(barra.begin(), barra.end(), [w](const std::string& x, const std::string& y) {
        return w->ToolBar1->findChild<QWidget*>(qs(x))->x() < w->ToolBar1->findChild<QWidget*>(qs(y))->x();
    });
    EXPECT_EQ(barra, (std::vector<std::string>{"ToolButton1", "B_Novo", "B_Altera", "B_Exclui", "ToolButton2",
                                               "B_Sair"}));

    // Moving the company cursor is enough: the period table follows it without being reopened by
    // the test.
    ASSERT_TRUE(w->QryEmpresa.locate("CODIGO_EMPRESA", Variant(g)));
    EXPECT_EQ(w->MainTable->recordCount(), 1);
    EXPECT_EQ(w->MainTable->fieldByName("CODIGO_EMPRESA").asInteger(), g);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Janelas, ANewPeriodIsEnteredThroughTheDetailWindow) {
    auto* w = abre();
    const auto antes = conta("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS");
    std::string resumo;
    // Must be registered before the click on B_Novo, which does not return while the detail window
    // is open.
    whenModalShown([&](Form& janela) {
        auto& d = static_cast<TF_ApuracaoIcmsIPIDetalhe&>(janela);
        // The result is copied out and compared after the window has closed. "fechado" marks a
        // query that was not open, which the later comparison with "0" would reveal.
        resumo =
            d.QryResumo.active() ? d.QryResumo.fieldByName("IMPOSTO_RECOLHER_ICMS").asString() : "fechado";
        EXPECT_EQ(d.MainTable->state(), platform::db::DataSetState::Insert);
        EXPECT_TRUE(d.btnApurar->isEnabled()); // an open period can be calculated, also a new one
        if (!shots.empty()) {
            for (auto* aba : {d.TbsParametros, d.TabSheet2, d.TabSheet3, d.TabApuracaoParcial, d.TabSheet4}) {
                d.PageControl1->setActivePage(aba);
                application().processMessages();
                d.saveScreenshot(shots + "/detalhe_" + aba->name() + ".png");
            }
        }
        // No close() follows: a successful save closes the window and lets the click on B_Novo
        // return.
        d.B_Grava->click();
    });
    w->B_Novo->click();
    EXPECT_EQ(resumo, "0");
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS"), antes + 1);
    // The test enters no dates, so the new period is expected in the current month and the
    // expected values come from the clock.
    const DateTime hoje = DateTime::now();
    // The accountant's registration is part of the condition because the window must fill it in by
    // itself; nothing here types it.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS WHERE CODIGO_EMPRESA = " +
                    std::to_string(a) + " AND MES = " + std::to_string(hoje.month()) +
                    " AND ANO = " + std::to_string(hoje.year()) + " AND CRC_CONTADOR = 'SP-123456/O-1'"),
              1);
    EXPECT_EQ(w->MainTable->recordCount(), 3);
    if (!shots.empty()) w->saveScreenshot(shots + "/lista.png");
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Janelas, DeletingFromTheListRemovesThePeriodAfterTheQuestion) {
    auto* w = abre();
    ASSERT_TRUE(w->MainTable->locate("ID_APURACAO_ICMS", Variant(out)));
    // The reply is set before the click that asks the question. Answering No must leave both
    // periods in place.
    dialogs_->answer(mrNo, "Deseja excluir registro?");
    w->B_Exclui->click();
    EXPECT_EQ(w->MainTable->recordCount(), 2);
    dialogs_->answer(mrYes, "Deseja excluir registro?");
    // The row is located again, so the second attempt does not depend on where the refused one
    // left the cursor.
    ASSERT_TRUE(w->MainTable->locate("ID_APURACAO_ICMS", Variant(out)));
    w->B_Exclui->click();
    EXPECT_EQ(w->MainTable->recordCount(), 1);
    // The IPI assessment is found under the same id as the ICMS one, and no such row may remain
    // once the period is deleted.
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_IPI WHERE ID_APURACAO_IPI = " + std::to_string(out)),
        0);
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Janelas, PeriodOptionsKeepTheirControlsConsistent) {
    auto* w = abre();
    ASSERT_TRUE(w->MainTable->locate("ID_APURACAO_ICMS", Variant(nov)));
    whenModalShown([&](Form& janela) {
        auto& d = static_cast<TF_ApuracaoIcmsIPIDetalhe&>(janela);
        auto& r = *d.MainTable;
        // Block K: scope and grouping only with the box ticked; balances only disables grouping.
        EXPECT_FALSE(d.chkGeraBlocoK->isChecked());
        EXPECT_FALSE(d.gbBlocoK->isEnabled());
        d.chkGeraBlocoK->setChecked(true);
        EXPECT_TRUE(d.rdgBlocoKCompleto->isEnabled());
        EXPECT_TRUE(d.rdgTipoDocBlocoK->isEnabled());
        // The item's position is not the stored value: index 2 is saved as "1".
        d.rdgBlocoKCompleto->setItemIndex(2);
        EXPECT_EQ(r.fieldByName("BLOCO_K_COMPLETO").asString(), "1");
        EXPECT_FALSE(d.rdgTipoDocBlocoK->isEnabled());

        // The class combo only for industrial activity under a layout that asks for the
        // classification ("014", as the EFD module declares it).
        RegistraExigenciasEFD("014", {.ClassificacaoIndustrial = true});
        // The three cases change one condition at a time: both met, the wrong activity, and a
        // layout for which this test registered no classification requirement.
        struct Caso {
            const char* versao;
            int atividade;
            bool visivel;
        } casos[] = {{"014", 0, true}, {"014", 2, false}, {"018", 0, false}};
        for (const auto& k : casos) {
            r.fieldByName("VERSAO_EFD").setValue(Variant(k.versao));
            // Selects a different item first, so the next line is a real change and the window
            // reacts. For activity 0 the selection goes 1, then 0; for activity 2 it goes 0, then
            // 2.
            d.rgpAtividade->setItemIndex(k.atividade == 0 ? 1 : 0);
            d.rgpAtividade->setItemIndex(k.atividade);
            // isVisibleTo asks whether the panel would show along with the window, so the answer
            // does not depend on the window being on screen.
            EXPECT_EQ(d.pnlClassificacaoEstabelecimento->isVisibleTo(&d), k.visivel)
                << k.versao << " " << k.atividade;
        }

        // Returns of sales: unticking one E110 box clears the history; ticking credit
        // reversal ticks other debits too.
        EXPECT_EQ(r.fieldByName("ID_HISTORICO_ICMS").asInteger(), 8);
        EXPECT_TRUE(d.DBEdt_HistoricoDevolucaoSaida->isEnabled());
        d.CK_DevolucaoSaidaCredito_e110->setChecked(false);
        EXPECT_TRUE(r.fieldByName("ID_HISTORICO_ICMS").isNull());
        EXPECT_FALSE(d.DBEdt_HistoricoDevolucaoSaida->isEnabled());
        // Cleared first, so that the tick on the next line is a change whatever state the box was
        // in.
        d.CK_DevolucaoSaidaDebito_e110->setChecked(false);
        d.CK_DevolucaoSaidaDebito_e110->setChecked(true);
        EXPECT_EQ(r.fieldByName("DEVOLUCAO_SAIDA_DEBITO_E110").asInteger(), 1);
        EXPECT_TRUE(d.DBEdt_HistoricoDevolucaoSaida->isEnabled());

        // The Block K information dialog lists the records of each scope.
        whenModalShown([](Form& info) {
            EXPECT_EQ(info.caption(), "Detalhes Bloco K");
            info.close();
        });
        // The click returns after the handler registered above has closed the information dialog,
        // and the detail window is still open behind it.
        d.BTN_Informacao->click();
        // The edits above are dropped before closing; the check after the click confirms that the
        // list still holds history 8.
        r.cancel();
        d.close();
    });
    w->B_Altera->click();
    EXPECT_EQ(w->MainTable->fieldByName("ID_HISTORICO_ICMS").asInteger(), 8); // nothing saved
    EXPECT_TRUE(erros.empty()) << erros.front();
}

// Covers two ways of saving: the FUNDERSUL due date is written when its edit is left, while the ST
// payment waits for the period's save. The rows inserted first decide which summary tabs appear.
TEST_F(Janelas, PaymentDataAndDueDatesAreStoredTyped) {
    auto& c = f.connection();
    const std::string id = std::to_string(nov);
    c.execute("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO, EFD_GIA) "
              "VALUES (9, 'Fundersul', 'D', 0, 1)");
    c.execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF, "
              "VALOR_SAIDA) VALUES (1, " +
              id + ", 'RJ', 50)");
    // Origin U makes this a FUNDERSUL line, and its fixed id 77 lets the test read back the due
    // date of exactly this row.
    c.execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, "
              "ID_HISTORICO_ICMS, VALOR, ORIGEM)"
              " VALUES (77, " +
              id + ", 9, 12.5, 'U')");
    c.execute("INSERT INTO OBRIX_VEN.PARAMETROS (CODIGO_EMPRESA, GERAR_CONTRIBUICAO_FUNDEINFRA) VALUES (" +
              std::to_string(a) + ", 1)");
    auto* w = abre();
    ASSERT_TRUE(w->MainTable->locate("ID_APURACAO_ICMS", Variant(nov)));
    whenModalShown([&](Form& janela) {
        auto& d = static_cast<TF_ApuracaoIcmsIPIDetalhe&>(janela);
        d.PageControl1->setActivePage(d.TabSheet4);
        application().processMessages();
        // ST and FUNDERSUL show because their rows were inserted, and FUNDEINFRA shows from the
        // company's parameter alone. DIFAL has neither and stays hidden.
        EXPECT_TRUE(d.TabICMSST->tabVisible());
        EXPECT_FALSE(d.TabDIFAL->tabVisible());
        EXPECT_TRUE(d.TabFUNDERSUL->tabVisible());
        EXPECT_TRUE(d.TabFUNDEINFRA->tabVisible());
        // Without FUNDEINFRA lines: the calculated due date and no value.
        ASSERT_EQ(d.Q_ResumoFundeinfra.recordCount(), 1);
        EXPECT_EQ(d.Q_ResumoFundeinfra.fieldByName("IDX").asInteger(), 2);
        // For the November period the calculated due date is the 10th of December.
        EXPECT_EQ(d.Q_ResumoFundeinfra.fieldByName("DATA_VENCIMENTO").asDateTime(),
                  DateTime::fromCivil(2024, 12, 10));
        // Null and not 0: a missing line must not look like a calculated amount of zero.
        EXPECT_TRUE(d.Q_ResumoFundeinfra.fieldByName("VALOR").isNull());

        // FUNDERSUL: leaving its due-date edit stores the line's due date at once.
        d.Q_ResumoFundersul.edit(); // as typing into the edit does
        d.DBDateEdit1->setDate(DateTime::fromCivil(2024, 12, 15));
        // The exit handler is called directly, because setting the date from code does not move
        // the focus out of the edit.
        d.DBDateEdit1Exit();
        // Read while the detail window is still open and before B_Grava, which proves that leaving
        // the edit alone stored the date.
        EXPECT_EQ(
            c.selectValue(
                 "SELECT DATA_VENCIMENTO FROM OBRIX_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS_ITEM = 77")
                .asDateTime(),
            DateTime::fromCivil(2024, 12, 15));

        // ST payment: written with the period's save, in its transaction.
        d.Q_ResumoIcmsST.edit();
        d.Q_ResumoIcmsST.fieldByName("CODIGO_RECEITA_EFD").setValue(Variant("100099"));
        d.Q_ResumoIcmsST.fieldByName("DATA_VENCIMENTO_RECOLHER")
            .setValue(Variant(DateTime::fromCivil(2024, 12, 9)));
        d.B_Grava->click();
    });
    w->B_Altera->click();
    // Read from the database after the window has closed, so the values come from the save and not
    // from the open dataset.
    EXPECT_EQ(c.selectValue(
                   "SELECT CODIGO_RECEITA_EFD FROM OBRIX_FIS.APURACAO_ICMS_ST WHERE ID_APURACAO_ICMS_ST = 1")
                  .asString(),
              "100099");
    EXPECT_EQ(
        c.selectValue(
             "SELECT DATA_VENCIMENTO_RECOLHER FROM OBRIX_FIS.APURACAO_ICMS_ST WHERE ID_APURACAO_ICMS_ST = 1")
            .asDateTime(),
        DateTime::fromCivil(2024, 12, 9));
    // The save must end its transaction; one left open would hold the ST payment uncommitted.
    EXPECT_FALSE(c.inTransaction());
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Janelas, PortariaCat66TabsOnlyForCompaniesThatGenerateTheAdjustments) {
    // Both settings run in one test, each with a newly opened list, so the windows read the flag
    // as it stands in that pass.
    for (int flag : {0, 1}) {
        f.connection().execute("UPDATE OBRIX_FIS.EMPRESA SET GERA_REGISTRO_C197_PCAT66 = " +
                               std::to_string(flag));
        auto* w = abre();
        ASSERT_TRUE(w->MainTable->locate("ID_APURACAO_ICMS", Variant(nov)));
        whenModalShown([&](Form& janela) {
            auto& d = static_cast<TF_ApuracaoIcmsIPIDetalhe&>(janela);
            EXPECT_EQ(d.TabPortariaCATSaidas->tabVisible(), flag == 1);
            EXPECT_EQ(d.TabPortariaCATEntradas->tabVisible(), flag == 1);
            if (flag == 1) {
                // The outer page has to be active before the inner tab is chosen, as when a user
                // goes there; the list's query opens on that visit.
                d.PageControl1->setActivePage(d.TabSheet2);
                d.pgDebitos->setActivePage(d.TabPortariaCATSaidas);
                application().processMessages();
                EXPECT_TRUE(d.Qr_DebitoPortariaCAT.active());
                EXPECT_FALSE(d.Qr_DebitoPortariaC197D197.active()); // no rows: the adjustments stay closed
                EXPECT_FALSE(d.Lbl_DebitoProcessamentoCAT->isVisible());
            }
            d.MainTable->cancel();
            d.close();
        });
        w->B_Altera->click();
        // The detail form still exists after its modal run, so its query can be checked here. It
        // must be closed in both passes, whether or not the tab was visited.
        EXPECT_FALSE(w->F_ApuracaoIcmsIPIDetalhe->Qr_DebitoPortariaCAT.active()); // closed with the window
        lista->free();
        // Cleared so that TearDown does not free the window again after the last pass.
        lista = nullptr;
    }
    EXPECT_TRUE(erros.empty()) << erros.front();
}

// Makes one sale and no adjustments, then opens the outgoing list twice in an open period and
// twice in a closed one. The journal of package calls shows how often the generation ran.
TEST_F(Janelas, ACat66ListWithoutAdjustmentsHasThemGeneratedOnceForItsSide) {
    f.connection().execute("UPDATE OBRIX_FIS.EMPRESA SET GERA_REGISTRO_C197_PCAT66 = 1");
    f.connection().execute(
        "INSERT INTO OBRIX_MAT.ESTADO (UF, NOME, CODIGO_UF_GIA) VALUES ('SP', 'São Paulo', '25')");
    const auto cliente = f.participant({.uf = "SP"});
    f.document({.empresa = a,
                .saida = true,
                .participante = cliente,
                .itens = {{.valorUnitario = 100, .cfop = 5102}}});
    const char* const pacote = "OBRIX_FIS.PKG_APURACAO_ICMS.ATUALIZA_PORTARIA_CAT66";
    // Open, the update runs on the first visit of each side; closed, the list shows what it holds.
    for (const bool fechada : {false, true}) {
        if (fechada)
            f.connection().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET USUARIO_FECHAMENTO = 'FISCAL',"
                                   " DATA_FECHAMENTO = SYSDATE WHERE ID_APURACAO_ICMS = " +
                                   std::to_string(nov));
        // Each pass starts without adjustments, so the open period has a reason to generate them
        // and the closed one shows that it refrains even when they are missing.
        f.connection().execute("DELETE FROM OBRIX_NFE.NOTA_FISCAL_AJUSTE");
        // Drops the calls recorded so far, so that the count below belongs to this pass alone.
        erpdb::journal::clear();
        auto* w = abre();
        ASSERT_TRUE(w->MainTable->locate("ID_APURACAO_ICMS", Variant(nov)));
        whenModalShown([&](Form& janela) {
            auto& d = static_cast<TF_ApuracaoIcmsIPIDetalhe&>(janela);
            d.PageControl1->setActivePage(d.TabSheet2);
            // Going to another tab and back makes a real second visit. The update must run on the
            // first and not be repeated on the second.
            for (int visita = 0; visita < 2; ++visita) {
                d.pgDebitos->setActivePage(d.TabNotasSaidas);
                d.pgDebitos->setActivePage(d.TabPortariaCATSaidas);
                application().processMessages();
            }
            EXPECT_TRUE(d.Qr_DebitoPortariaCAT.active());
            EXPECT_FALSE(d.Lbl_DebitoProcessamentoCAT->isVisible());
            // cancel is needed only if opening the window or visiting the tabs left the row in
            // edit; in Browse there is nothing to drop.
            if (d.MainTable->state() != platform::db::DataSetState::Browse) d.MainTable->cancel();
            d.close();
        });
        w->B_Altera->click();
        const auto chamadas = erpdb::journal::callsOf(pacote);
        // An assertion and not an expectation, because the checks below index the first call.
        ASSERT_EQ(chamadas.size(), fechada ? 0u : 1u);
        if (!fechada) {
            // The second argument must be the period opened here and the sixth the side of the
            // visited tab, "S" for the outgoing list.
            ASSERT_EQ(chamadas[0].args.size(), 6u);
            EXPECT_EQ(chamadas[0].args[1].asInt64(), nov);
            EXPECT_EQ(chamadas[0].args[5].asString(), "S");
        }
        lista->free();
        lista = nullptr;
    }
    EXPECT_TRUE(erros.empty()) << erros.front();
}

// Follows one new period through a refused save and a corrected one in the same window, showing
// that the refusal keeps the row and its data editable.
TEST_F(Janelas, StartDateMovesTheEndDateAndTheOverlapIsRefusedWithItsMessage) {
    f.connection().execute(
        "INSERT INTO OBRIX.CONFIG_OBRIX (ID_CONFIG, PERMITE_ALT_PERIODO_APURACAO) VALUES (1, 0)");
    auto* w = abre();
    const auto antes = conta("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS");
    whenModalShown([&](Form& janela) {
        auto& d = static_cast<TF_ApuracaoIcmsIPIDetalhe&>(janela);
        auto& r = *d.MainTable;
        // With PERMITE_ALT_PERIODO_APURACAO at 0 the user cannot type the end date, so it has to
        // follow the start date.
        EXPECT_TRUE(d.dtpDataFinal->readOnly());
        // Another month: the end date follows to that month's last day.
        r.fieldByName("DATA_INICIAL").setValue(Variant(DateTime::fromCivil(2024, 11, 10)));
        // The handler is called directly because the date was set on the field and no focus left
        // the edit. It turns the 10th into the period from the 1st to the 30th of November.
        d.dtpDataInicialExit();
        EXPECT_EQ(r.fieldByName("DATA_FINAL").asDateTime(), DateTime::fromCivil(2024, 11, 30));
        EXPECT_EQ(r.fieldByName("DATA_INICIAL").asDateTime(),
                  DateTime::fromCivil(2024, 11, 1)); // reload: first day
        // November is taken: the save is refused with the message and the row stays in insert.
        dialogs_->answer(mrOk, "Existem apurações no período informado, Verifique!");
        // If this exception left the lambda, the rest of the scenario would not run, so it is
        // caught right at the click.
        EXPECT_THROW(d.B_Grava->click(), platform::Abort); // a silent stop after the message
        EXPECT_EQ(r.state(), platform::db::DataSetState::Insert);
        // December has no period for this company, so the same row can now be saved after changing
        // just its start date.
        r.fieldByName("DATA_INICIAL").setValue(Variant(DateTime::fromCivil(2024, 12, 1)));
        d.dtpDataInicialExit();
        EXPECT_EQ(r.fieldByName("DATA_FINAL").asDateTime(), DateTime::fromCivil(2024, 12, 31));
        d.B_Grava->click();
    });
    w->B_Novo->click();
    // Exactly one row more: the refused attempt must not have stored anything.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS"), antes + 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS WHERE ANO = 2024 AND MES = 12 AND "
                    "CODIGO_EMPRESA = " +
                    std::to_string(a)),
              1);
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Janelas, AClosedPeriodLocksItsOptions) {
    // A period counts as closed here with both a closing user and a closing date; adding 5 to an
    // Oracle date moves it five days past the period's end.
    f.connection().execute(
        "UPDATE OBRIX_FIS.APURACAO_ICMS SET USUARIO_FECHAMENTO = 'OBRIX', DATA_FECHAMENTO = DATA_FINAL + 5"
        " WHERE ID_APURACAO_ICMS = " +
        std::to_string(nov));
    auto* w = abre();
    ASSERT_TRUE(w->MainTable->locate("ID_APURACAO_ICMS", Variant(nov)));
    whenModalShown([&](Form& janela) {
        auto& d = static_cast<TF_ApuracaoIcmsIPIDetalhe&>(janela);
        // Either form of lock is accepted: a read-only edit or a disabled one.
        EXPECT_TRUE(d.dtpDataInicial->readOnly() || !d.dtpDataInicial->isEnabled());
        EXPECT_FALSE(d.rgpAtividade->isEnabled());
        EXPECT_FALSE(d.chkRegistro1400->isEnabled());
        EXPECT_FALSE(d.CK_GeraRegistro_c197->isEnabled());
        EXPECT_FALSE(d.b_entidade->isEnabled());
        // On a closed period the button offers to reopen it.
        EXPECT_EQ(d.btnReabrir->caption(), "Reabrir");
        // The result stays readable in full contrast; its payment refuses changes.
        EXPECT_TRUE(d.Panel12->isEnabled());
        EXPECT_TRUE(d.dbeCodigoReceita->isReadOnly());
        EXPECT_TRUE(d.ddeDataVencimentoIcms->readOnly());
        EXPECT_TRUE(d.Panel263->isEnabled());
        d.MainTable->cancel();
        d.close();
    });
    w->B_Altera->click();
    // Deleting a closed period is refused with the two-line message and deletes nothing.
    dialogs_->answer(mrYes, "Deseja excluir registro?");
    // The question was answered Yes, so the error comes from the closed period and not from the
    // user's refusal.
    EXPECT_THROW(w->B_Exclui->click(), platform::Error);
    // October and November are both still listed after the refused deletion.
    EXPECT_EQ(w->MainTable->recordCount(), 2);
    EXPECT_TRUE(erros.empty()) << erros.front();
}

} // namespace
