// The "Fechamento" tab as a user reads it: every group in its own space, the chosen state's
// figures and payment beside the list of states, a closed month in full contrast, and one look
// for the "Detalhes" labels, the stamps and the totals across the assessment windows.
#include "tests/assessment_launch/janela.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>

#include <cstdlib>
#include <optional>

#include "assessment/f_apuracao_fechamento.h"
#include "assessment/f_apuracao_parcial.h"
#include "platform/core/displayformat.h"
#include "tests/support/geometria.h"

using namespace platform::ui;
using platform::DateTime;
using platform::Variant;

namespace {

using obxtest::clica;

// The rectangle of `w` in the coordinates of `ref` (an ancestor).
QRect em(const QWidget* w, const QWidget* ref) {
    return QRect(w->mapTo(ref, QPoint(0, 0)), w->size());
}

// The caption's text fits its label.
void cabe(const Label* l) {
    EXPECT_LE(l->fontMetrics().horizontalAdvance(qs(l->caption())), l->width()) << l->name();
}

class TelaFechamento : public obxtest::JanelaDetalhe {
protected:
    void SetUp() override {
        JanelaDetalhe::SetUp();
        f.connection().execute(
            "INSERT INTO OBRIX_FIS.TABELA_OBRIGACAO_ICMS (ID_TABELA_OBRIGACAO_ICMS, CODIGO_OBRIGACAO,"
            " DESCRICAO) VALUES (1, '000', 'ICMS a recolher')");
    }
    // A period with ICMS ST to pay in two states and DIFAL and FCP in one.
    std::int64_t comEstados(int emp) {
        const auto id = periodo({.empresa = emp, .ano = 2024, .mes = 11});
        const std::string s = std::to_string(id);
        auto& c = f.connection();
        c.execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF,"
                  " VALOR_SAIDA, VALOR_ENTRADA) VALUES (501, " +
                  s + ", 'PR', 500, 120)");
        c.execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF,"
                  " VALOR_SAIDA, VALOR_ENTRADA) VALUES (502, " +
                  s + ", 'RJ', 1234.5, 0)");
        for (auto [chave, origem, valor] : {std::tuple{601, "D", 88.4}, std::tuple{602, "F", 16.2}})
            c.execute("INSERT INTO OBRIX_FIS.APURACAO_DIFAL (ID_APURACAO_DIFAL, ID_APURACAO_ICMS, ORIGEM, UF,"
                      " CODIGO_EMPRESA, VALOR_SAIDA_DIFAL, SALDO_DEVEDOR, IMPOSTO_RECOLHER) VALUES (" +
                      std::to_string(chave) + ", " + s + ", '" + origem + "', 'MG', " + std::to_string(emp) +
                      ", " + std::to_string(valor) + ", " + std::to_string(valor) + ", " +
                      std::to_string(valor) + ")");
        return id;
    }
    // Where the screenshots of the tab go when OBX_CAPTURAS names a folder (a look at the
    // result as a user sees it).
    void captura(Form& janela, const std::string& nome) {
        if (const char* destino = std::getenv("OBX_CAPTURAS"))
            janela.saveScreenshot(std::string(destino) + "/" + nome);
    }
};

// On an office screen (1366 x 768) the result and, beside it, each state's figures on the
// result's rows, the list of states with their payment and the total to pay, and the chosen
// state's payment editors are all in sight without scrolling.
TEST_F(TelaFechamento, EachStateShowsItsFiguresAndPaymentBesideTheResultInSight) {
    const int emp = f.company({.razaoSocial = "Alfa Ltda"});
    const auto id = comEstados(emp);
    struct Caso {
        const char* aba;
        const char* nome; // the panel's prefix
        int linha;        // the state chosen in the list
        const char* uf;
        const char* debito; // "Por Saídas com Débito de Imposto"
        const char* recolher;
        const char* total;      // the list's total to pay
        const char* vencimento; // the due date's editor
        const char* tabela;
        const char* chave;
        int id;
    };
    const Caso casos[] = {
        {"ICMS ST", "ST", 2, "RJ", "1.234,50", "1.234,50", "1.614,50", "ddeDataVencimentoST",
         "APURACAO_ICMS_ST", "ID_APURACAO_ICMS_ST", 502},
        {"ICMS ST", "ST", 1, "PR", "500,00", "380,00", "1.614,50", "ddeDataVencimentoST", "APURACAO_ICMS_ST",
         "ID_APURACAO_ICMS_ST", 501},
        {"DIFAL", "DIFAL", 1, "MG", "88,40", "88,40", "88,40", "edtDataVencimentoDIFAL", "APURACAO_DIFAL",
         "ID_APURACAO_DIFAL", 601},
        {"FCP", "FCP", 1, "MG", "16,20", "16,20", "16,20", "edtDataVencimentoFCP", "APURACAO_DIFAL",
         "ID_APURACAO_DIFAL", 602},
    };
    naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        d.setWindowState(Qt::WindowNoState);
        d.setGeometry(0, 0, 1366, 768);
        application().processMessages();
        QWidget* vista = d.sbxFechamento->viewport();
        const auto emVista = [&](const QWidget* w) {
            EXPECT_TRUE(vista->rect().contains(em(w, vista)))
                << w->objectName().toStdString() << " " << em(w, vista).bottom() << "/" << vista->height();
            EXPECT_FALSE(w->visibleRegion().isEmpty()) << w->objectName().toStdString();
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.aba) + " " + c.uf);
            TabSheet* aba = c.aba == std::string("ICMS ST") ? d.TabICMSST
                            : c.aba == std::string("DIFAL") ? d.TabDIFAL
                                                            : d.TabFCP;
            ASSERT_TRUE(aba->tabVisible());
            d.cxPageControl1->setActivePage(aba);
            application().processMessages();
            // Nothing to scroll to: the tab shows whole.
            EXPECT_EQ(d.sbxFechamento->verticalScrollBar()->value(), 0);
            auto* estados = aba == d.TabICMSST ? d.dcgICMSST : aba == d.TabDIFAL ? d.DBCtrlGrid1 : d.grdFCP;
            estados->view()->setCurrentIndex(estados->view()->model()->index(c.linha - 1, 0));
            application().processMessages();
            EXPECT_EQ(estados->textAt(c.linha, estados->columnByField("UF")), c.uf);
            // The list's total line: what every state has to pay.
            const std::string recolher =
                aba == d.TabICMSST ? "IMPOSTO_RECOLHER_ICMS" : "IMPOSTO_RECOLHER_DIFAL";
            EXPECT_EQ(estados->footerText(estados->columnByField(recolher)), c.total);
            EXPECT_EQ(estados->footerText(estados->columnByField("UF")), "Total");
            emVista(estados);
            // The chosen state whole, each figure on the row of its caption in the result.
            const std::string pre = std::string("edt") + c.nome + "_";
            auto* debito = d.find<DBEdit>(pre + "VALOR_IMPOSTO_DEBITO");
            auto* aRecolher = d.find<DBEdit>(pre + "IMPOSTO_RECOLHER");
            auto* transportar = d.find<DBEdit>(pre + "SALDOCR_TRANS_SEGUINTE");
            ASSERT_TRUE(debito && aRecolher && transportar);
            EXPECT_EQ(debito->text(), c.debito);
            EXPECT_EQ(aRecolher->text(), c.recolher);
            EXPECT_EQ(transportar->text(), "0,00");
            for (const auto& [figura, legenda] : {std::pair{debito, "lblVALOR_IMPOSTO_ICMS_DEBITO"},
                                                  std::pair{aRecolher, "lblIMPOSTO_RECOLHER_ICMS"},
                                                  std::pair{transportar, "lblSALDOCR_TRANS_SEGUINTE_ICMS"}}) {
                auto* rotulo = d.find<Label>(legenda);
                ASSERT_NE(rotulo, nullptr) << legenda;
                cabe(rotulo);
                EXPECT_LE(std::abs(em(figura, vista).center().y() - em(rotulo, vista).center().y()), 3)
                    << legenda;
                EXPECT_EQ(ss(figura->toolTip()), rotulo->caption());
                emVista(figura);
            }
            // The list beside the figures and their "Detalhes", inside the tab.
            QWidget* painel = aRecolher->parentWidget();
            EXPECT_GE(em(estados, painel).left(), aRecolher->geometry().right() + 50);
            EXPECT_TRUE(aba->rect().contains(em(estados, aba)));
            // On the rows of the result's payment: the obligation, the revenue code and the due date.
            auto* vencimento = d.find<DBDateEdit>(c.vencimento);
            ASSERT_NE(vencimento, nullptr);
            EXPECT_EQ(vencimento->parentWidget(), painel);
            EXPECT_LE(std::abs(em(vencimento, vista).center().y() -
                               em(d.ddeDataVencimentoIcms, vista).center().y()),
                      3);
            auto* obrigacao = painel->findChild<DBComboBox*>(QString(), Qt::FindDirectChildrenOnly);
            ASSERT_NE(obrigacao, nullptr);
            EXPECT_LE(std::abs(em(obrigacao, vista).center().y() -
                               em(d.rcbCodigoObrigacaoIcms, vista).center().y()),
                      3);
            // The obligation's combo, whose descriptions are long, takes the room the tab has.
            EXPECT_GE(obrigacao->width(), std::min(720, aba->width() - obrigacao->x() - 8));
            for (QWidget* w : {static_cast<QWidget*>(vencimento), static_cast<QWidget*>(obrigacao)})
                emVista(w);
            // The obligation chosen for the state shows in the list by its code.
            ASSERT_GT(obrigacao->count(), 0);
            obrigacao->setCurrentIndex(0);
            emit obrigacao->activated(0);
            application().processMessages();
            EXPECT_EQ(estados->textAt(c.linha, estados->columnByField("CODIGO_OBRIGACAO")), "000");
            EXPECT_TRUE(erros.empty()) << erros.front();
            // "Detalhes" beside each adjustment figure, on its row and inside the panel.
            auto* outros = d.find<DBEdit>(pre + "OUTROS_DEBITOS");
            const char* link = aba == d.TabICMSST  ? "lblDetalheDebitosST"
                               : aba == d.TabDIFAL ? "lblDetalheDebitoDIFAL"
                                                   : "Label27";
            auto* detalhes = d.find<Label>(link);
            ASSERT_TRUE(outros && detalhes);
            EXPECT_EQ(detalhes->caption(), "Detalhes");
            EXPECT_EQ(detalhes->parentWidget(), painel);
            EXPECT_GT(detalhes->x(), outros->geometry().right());
            EXPECT_LT(detalhes->geometry().right(), estados->x());
            EXPECT_LT(std::abs(detalhes->geometry().center().y() - outros->geometry().center().y()), 4);
            EXPECT_TRUE(painel->rect().contains(detalhes->geometry()));
            cabe(detalhes);
            // The date typed for the state is stored for that state.
            vencimento->setFocus();
            vencimento->selectAll();
            vencimento->insert("09/12/2024");
            d.setActiveControl(nullptr);
            if (aba == d.TabICMSST) d.Q_ResumoIcmsST.post();
            if (aba == d.TabDIFAL) d.Q_ResumoDIFAL.post();
            if (aba == d.TabFCP) d.Q_ResumoFCP.post();
            EXPECT_EQ(
                valor(std::string("SELECT TO_CHAR(DATA_VENCIMENTO_RECOLHER, 'DD/MM/YYYY') FROM OBRIX_FIS.") +
                      c.tabela + " WHERE " + c.chave + " = " + std::to_string(c.id)),
                "09/12/2024");
            if (aba == d.TabICMSST) d.Q_ResumoIcmsST.edit();
            if (aba == d.TabDIFAL) d.Q_ResumoDIFAL.edit();
            if (aba == d.TabFCP) d.Q_ResumoFCP.edit();
            captura(d, std::string("fechamento-") + c.nome + "-" + c.uf + ".png");
        }
    });
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(TelaFechamento, TheFilesGroupHasItsOwnSpaceAndShowsEveryTabOfTheState) {
    struct Caso {
        const char* uf;
        std::vector<std::string> abas;
    };
    const Caso casos[] = {
        {"SP", {"EFD", "Sintegra", "GIA", "PGVAT", "DIEF"}},
        {"SC", {"EFD", "Sintegra", "GIA", "DIME", "PGVAT", "DIEF"}},
        {"BA", {"EFD", "Sintegra", "GIA", "DMA", "PGVAT", "DIEF"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.uf);
        const int emp = f.company({.razaoSocial = std::string("Empresa ") + c.uf, .uf = c.uf});
        const auto id = periodo({.empresa = emp, .ano = 2024, .mes = 11});
        naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
            application().processMessages();
            QTabBar* barra = d.PgcArquivos->tabBar();
            std::vector<std::string> vistas;
            for (int i = 0; i < barra->count(); ++i) {
                if (!barra->isTabVisible(i)) continue;
                vistas.push_back(ss(barra->tabText(i)));
                // Every tab whole on its strip: none behind the scroll arrows.
                EXPECT_TRUE(barra->rect().contains(barra->tabRect(i)))
                    << ss(barra->tabText(i)) << " " << barra->tabRect(i).left() << "+"
                    << barra->tabRect(i).width() << " / " << barra->width();
            }
            EXPECT_EQ(vistas, c.abas);
            // The group, its tabs and the controls of each tab inside the window, beside the
            // closing group and above the result: no group overlaps another.
            QWidget* conteudo = d.pnlFechamento;
            const QRect arquivos = em(d.GroupBoxArquivos, conteudo);
            const QRect resultado = em(d.Panel12, conteudo);
            const QRect fechamento = em(d.find<GroupBox>("GroupBoxFechamento"), conteudo);
            EXPECT_FALSE(arquivos.intersects(resultado));
            EXPECT_FALSE(arquivos.intersects(fechamento));
            EXPECT_FALSE(fechamento.intersects(resultado));
            EXPECT_TRUE(conteudo->rect().contains(arquivos));
            EXPECT_LE(em(d.GroupBoxArquivos, &d).right(), d.width());
            EXPECT_TRUE(d.GroupBoxArquivos->rect().contains(em(d.PgcArquivos, d.GroupBoxArquivos)));
            for (TabSheet* aba : {d.TabEFD, d.TabDIEF}) {
                d.PgcArquivos->setActivePage(aba);
                application().processMessages();
                for (QWidget* w :
                     {static_cast<QWidget*>(d.SpeedButton10), static_cast<QWidget*>(d.b_GerarArquivoDIEF),
                      static_cast<QWidget*>(d.b_DiretorioDIEF)}) {
                    if (w->parentWidget() != aba) continue;
                    EXPECT_TRUE(aba->rect().contains(w->geometry())) << w->objectName().toStdString();
                    EXPECT_FALSE(w->visibleRegion().isEmpty()) << w->objectName().toStdString();
                }
            }
            // Before any summary with states the whole tab shows without scrolling.
            EXPECT_LE(conteudo->height(), d.sbxFechamento->viewport()->height());
            captura(d, std::string("fechamento-arquivos-") + c.uf + ".png");
        });
    }
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(TelaFechamento, AClosedMonthReadsInFullContrastAndReopensEditable) {
    const int emp = f.company({.razaoSocial = "Alfa Ltda"});
    const auto id = comEstados(emp);
    // The returns of sales adjusted on both sides of E110, by their history.
    f.connection().execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET USUARIO_FECHAMENTO = 'OBRIX',"
                           " DATA_FECHAMENTO = TO_DATE('05/12/2024 10:20:30', 'DD/MM/YYYY HH24:MI:SS'),"
                           " DEVOLUCAO_SAIDA_CREDITO_E110 = 1, DEVOLUCAO_SAIDA_DEBITO_E110 = 1,"
                           " ID_HISTORICO_ICMS = 8 WHERE ID_APURACAO_ICMS = " +
                           std::to_string(id));
    naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        application().processMessages();
        EXPECT_EQ(d.btnReabrir->caption(), "Reabrir");
        // The history of the returns, closed with the month: read-only, its code legible.
        EXPECT_EQ(d.DBEdt_HistoricoDevolucaoSaida->text(), "8");
        EXPECT_FALSE(d.DBEdt_HistoricoDevolucaoSaida->isEnabled());
        EXPECT_TRUE(testsupport::PareceSomenteLeitura(d.DBEdt_HistoricoDevolucaoSaida));
        EXPECT_TRUE(d.dtpDataInicial->readOnly());
        // The partials of a closed month are neither added, changed nor deleted, by button or menu.
        const auto calculaEParciais = [&d](bool habilitados) {
            for (QWidget* w :
                 std::initializer_list<QWidget*>{d.btnApurar, d.B_IncluiApuracaoParcial,
                                                 d.B_ModificaApuracaoParcial, d.B_ExcluiApuracaoParcial})
                EXPECT_EQ(w->isEnabled(), habilitados) << w->objectName().toStdString();
            for (MenuItem* m : {d.Adiciona1, d.Modifica1, d.Exclui1})
                EXPECT_EQ(m->isEnabled(), habilitados) << m->name();
        };
        calculaEParciais(false);
        // Figures, captions and links as bright as in an open month; the payment refuses changes.
        for (const char* nome : {"edtVALOR_IMPOSTO_ICMS_DEBITO", "edtIMPOSTO_RECOLHER_IPI",
                                 "edtST_IMPOSTO_RECOLHER", "edtDIFAL_IMPOSTO_RECOLHER",
                                 "lblIMPOSTO_RECOLHER_ICMS", "Label15", "lblDetalheDebitosST", "Label27"}) {
            auto* w = d.findChild<QWidget*>(nome);
            ASSERT_NE(w, nullptr) << nome;
            EXPECT_TRUE(w->isEnabled()) << nome;
        }
        auto* recolher = d.find<DBEdit>("edtST_IMPOSTO_RECOLHER");
        EXPECT_EQ(recolher->palette().color(QPalette::Text),
                  recolher->palette().color(QPalette::Active, QPalette::Text));
        EXPECT_EQ(recolher->text(), "380,00");
        for (QWidget* w : std::initializer_list<QWidget*>{d.dbeCodigoReceita, d.dbeCodigoReceitaSt,
                                                          d.edtCodigoReceitaDIFAL, d.edtCodigoReceitaFCP})
            EXPECT_TRUE(static_cast<DBEdit*>(w)->isReadOnly()) << w->objectName().toStdString();
        for (DBDateEdit* w : {d.ddeDataVencimentoIcms, d.ddeDataVencimentoST, d.edtDataVencimentoDIFAL,
                              d.edtDataVencimentoFCP})
            EXPECT_TRUE(w->readOnly()) << w->name();
        for (DBComboBox* w : {d.rcbCodigoObrigacaoSt, d.cmbCodigoObrigadoDIFAL, d.cmbCodigoObrigadoFCP})
            EXPECT_TRUE(w->readOnly()) << w->name();
        // They look it: grey, as the closed month's start date; the funds' due dates refuse
        // typing too, in sight.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 d.rcbCodigoObrigacaoIcms, d.dbeCodigoReceita, d.ddeDataVencimentoIcms,
                 d.rcbCodigoObrigacaoSt, d.dbeCodigoReceitaSt, d.ddeDataVencimentoST,
                 d.cmbCodigoObrigadoDIFAL, d.edtCodigoReceitaDIFAL, d.edtDataVencimentoDIFAL,
                 d.edtDataVencimentoFCP, d.DBDateEdit1, d.DBDateEditFundeinfra})
            EXPECT_EQ(colorOf(w), colors::scrollBar) << w->objectName().toStdString();
        for (DBDateEdit* w : {d.DBDateEdit1, d.DBDateEditFundeinfra})
            EXPECT_TRUE(w->QLineEdit::isReadOnly()) << w->name();
        // Who closed the month and when, on the tab of its figures.
        EXPECT_EQ(d.find<DBEdit>("DBTextUsuarioFechamento")->text(), "OBRIX");
        auto* dataFechamento = d.find<DBEdit>("DBTextDataFechamento");
        EXPECT_EQ(dataFechamento->text(), "05/12/2024 10:20:30");
        EXPECT_LE(dataFechamento->fontMetrics().horizontalAdvance(dataFechamento->QLineEdit::text()) + 8,
                  dataFechamento->width());
        captura(d, "fechamento-fechado.png");

        // Reopened: the start date and the payment editable again, in the window's colour.
        erros.clear();
        // What the window paints as soon as it can during the reopening is the reopened month.
        std::optional<QColor> corAoPintar;
        QTimer::singleShot(0, &d, [&] {
            if (!corAoPintar) corAoPintar = d.dtpDataInicial->color();
        });
        clica(d.btnReabrir);
        application().processMessages();
        ASSERT_TRUE(corAoPintar.has_value());
        EXPECT_EQ(*corAoPintar, colors::window);
        EXPECT_TRUE(erros.empty()) << erros.front();
        EXPECT_EQ(d.btnReabrir->caption(), "Fechar");
        EXPECT_FALSE(d.dtpDataInicial->readOnly());
        calculaEParciais(true);
        EXPECT_TRUE(d.dtpDataInicial->isEnabled());
        EXPECT_EQ(d.dtpDataInicial->color(), colors::window);
        application().processMessages();
        // As the user sees it: the edit takes typing and paints in the window's colour.
        EXPECT_FALSE(d.dtpDataInicial->QLineEdit::isReadOnly());
        EXPECT_EQ(d.dtpDataInicial->palette().color(QPalette::Base), colors::window);
        {
            d.dtpDataInicial->setFocus();
            application().processMessages();
            const QImage janela = d.grab().toImage();
            const QRect r = em(d.dtpDataInicial, &d);
            EXPECT_EQ(QColor(janela.pixel(r.left() + r.width() / 2, r.bottom() - 4)), colors::window);
        }
        EXPECT_FALSE(d.ddeDataVencimentoST->readOnly());
        EXPECT_FALSE(d.dbeCodigoReceitaSt->isReadOnly());
        for (QWidget* w : std::initializer_list<QWidget*>{d.dbeCodigoReceitaSt, d.ddeDataVencimentoST,
                                                          d.rcbCodigoObrigacaoSt, d.DBDateEdit1})
            EXPECT_EQ(colorOf(w), colors::window) << w->objectName().toStdString();
        EXPECT_EQ(d.find<DBEdit>("DBTextDataFechamento")->text(), "");
        captura(d, "fechamento-reaberto.png");
    });
}

// The parameters tab: the options and the office's name show whole, each inside its group and the
// groups inside the tab.
TEST_F(TelaFechamento, TheParametersShowTheirCaptionsAndTheOfficesNameWhole) {
    const int emp = f.company({.razaoSocial = "Alfa Ltda"});
    const auto id = periodo({.empresa = emp, .ano = 2024, .mes = 11});
    naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        d.PageControl1->setActivePage(d.TbsParametros);
        application().processMessages();
        QWidget* aba = d.TbsParametros;
        for (QWidget* g : std::initializer_list<QWidget*>{d.GroupBox1, d.GroupBox4, d.grb_Registro1100,
                                                          d.grpbxParametros, d.gbBlocoK, d.GroupBox5})
            EXPECT_TRUE(aba->rect().contains(em(g, aba))) << g->objectName().toStdString();
        EXPECT_EQ(d.chkConsideracao1105_1110->caption(),
                  "Considerar notas Canceladas e Denegadas no 1105 e 1110");
        EXPECT_LE(d.chkConsideracao1105_1110->sizeHint().width(), d.chkConsideracao1105_1110->width());
        EXPECT_TRUE(d.grb_Registro1100->rect().contains(d.chkConsideracao1105_1110->geometry()));
        // An office's name of the usual length fits its edit, which lies inside the group.
        const int nome = d.DBText15->fontMetrics().horizontalAdvance(qs("Escritório Contábil Exatidão Ltda"));
        EXPECT_LE(nome + 8, d.DBText15->width());
        EXPECT_TRUE(d.GroupBox1->rect().contains(d.DBText15->geometry()));
        EXPECT_GE(d.DBText15->y(), d.edtEscritorioContabilidade->geometry().bottom());
    });
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(TelaFechamento, TheWindowsShareOneLookForLinksStampsAndTotals) {
    const int emp = f.company({.razaoSocial = "Alfa Ltda"});
    const auto id = comEstados(emp);
    auto& c = f.connection();
    c.execute(
        "UPDATE OBRIX_FIS.APURACAO_ICMS SET USUARIO_APURACAO = 'FISCAL',"
        " DATA_APURACAO = TO_DATE('04/12/2024 09:00:00', 'DD/MM/YYYY HH24:MI:SS') WHERE ID_APURACAO_ICMS = " +
        std::to_string(id));
    // Two closed months: one closed at midnight, one during the day.
    const auto out = periodo({.empresa = emp, .ano = 2024, .mes = 10});
    const auto set = periodo({.empresa = emp, .ano = 2024, .mes = 9});
    c.execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET USUARIO_FECHAMENTO = 'OBRIX', DATA_FECHAMENTO ="
              " TO_DATE('05/11/2024', 'DD/MM/YYYY') WHERE ID_APURACAO_ICMS = " +
              std::to_string(out));
    c.execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET USUARIO_FECHAMENTO = 'OBRIX', DATA_FECHAMENTO ="
              " TO_DATE('07/10/2024 16:45:10', 'DD/MM/YYYY HH24:MI:SS') WHERE ID_APURACAO_ICMS = " +
              std::to_string(set));
    naJanela(id, [&](TF_ApuracaoIcmsIPIDetalhe& d) {
        application().processMessages();
        // The list's closing dates in one form, date and time.
        auto* col = lista->cxGrid1->columnByField("DATA_FECHAMENTO");
        std::vector<std::string> datas;
        for (int r = 1; r <= lista->cxGrid1->rowCount(); ++r)
            if (!lista->cxGrid1->textAt(r, col).empty()) datas.push_back(lista->cxGrid1->textAt(r, col));
        EXPECT_EQ(datas, (std::vector<std::string>{"05/11/2024 00:00:00", "07/10/2024 16:45:10"}));
        // The accountant's CPF punctuated, as the declarations' windows show it.
        EXPECT_EQ(d.DBEdit3->text(), "123.456.789-09");
        // "Última apuração": its date, then who calculated.
        auto* data = d.find<DBEdit>("DBTextDataApuracao");
        auto* usuario = d.find<DBEdit>("DBTextUsuarioApuracao");
        EXPECT_EQ(data->text(), "04/12/2024 09:00:00");
        EXPECT_EQ(usuario->text(), "FISCAL");
        EXPECT_LT(data->x(), usuario->x());
        // Every "Detalhes" label one link: own operations, IPI and a state's alike.
        std::vector<Label*> links;
        for (const char* nome : {"Label15", "Label22", "lblDetalheDeducoesST", "Label31"})
            links.push_back(d.find<Label>(nome));
        for (Label* l : links) {
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->caption(), "Detalhes");
            EXPECT_TRUE(l->font().underline()) << l->name();
            EXPECT_EQ(l->palette().color(QPalette::Active, QPalette::WindowText),
                      links[0]->palette().color(QPalette::Active, QPalette::WindowText));
            EXPECT_EQ(l->cursor().shape(), Qt::PointingHandCursor);
        }
        // The totals of the document grids stand at the right, as their amounts do.
        for (DBGrid* g : {d.cxGrid3, d.cxGrid2, d.cxGrid5, d.cxGrid6, d.cxGridApuracaoParcial})
            for (GridColumn* coluna : g->visibleColumns())
                if (coluna->summaryKind() == SummaryKind::Sum) {
                    EXPECT_EQ(coluna->alignment(), TextAlign::Right) << g->name() << " " << coluna->caption();
                }

        // The partial window: the same labels, the same order of the last calculation.
        auto* parcial = d.F_ApuracaoIcmsIPIDetalheApuracaoParcial;
        ASSERT_NE(parcial, nullptr);
        for (const char* nome : {"Label15", "lblDetalheDeducoesST"}) {
            auto* l = parcial->find<Label>(nome);
            ASSERT_NE(l, nullptr) << nome;
            EXPECT_EQ(l->caption(), "Detalhes");
            EXPECT_TRUE(l->font().underline());
            EXPECT_EQ(l->palette().color(QPalette::Active, QPalette::WindowText),
                      links[0]->palette().color(QPalette::Active, QPalette::WindowText));
        }
        auto* dataParcial = parcial->find<DBEdit>("DBTextDataApuracao");
        auto* usuarioParcial = parcial->find<DBEdit>("DBTextUsuarioApuracao");
        ASSERT_TRUE(dataParcial && usuarioParcial);
        EXPECT_LT(dataParcial->x(), usuarioParcial->x());
    });
    EXPECT_TRUE(erros.empty()) << erros.front();
}

} // namespace
