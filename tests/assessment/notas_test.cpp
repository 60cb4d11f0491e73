// The detail window's document lists on a small database: one row per item of the period, the
// totals in the footer, ticks kept in the window, the item codes written back where the files read
// them, and a closed period that changes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assessment/f_ajuste_credito_presumido.h"
#include "assessment/f_ajustes_lista.h"
#include "assessment/f_apuracao_detalhe.h"
#include "assessment/f_apuracao_lista.h"
#include "assessment/f_apuracao_notas.h"
#include "erpdb/fixture.h"
#include "framework/pesquisaglobal5.h"
#include "platform/db/db.h"
#include "platform/ui/ui.h"
#include "tests/support/geometria.h"
#include "tests/support/janela_teste.h"

using namespace platform::ui;
using platform::Variant;

namespace {

class Notas : public testsupport::JanelaTeste {
protected:
    void SetUp() override {
        JanelaTeste::SetUp();
        a = f.company({.razaoSocial = "Alfa Matriz"});
        nov = f.assessment({.empresa = a, .ano = 2024, .mes = 11});
        executa(
            "INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO) VALUES (7, "
            "'Crédito presumido', 'C', 0)");
        const auto cliente = f.participant({.nome = "Cliente Gama"});
        const auto material = f.item({.nome = "Parafuso"});
        f.document({.empresa = a,
                    .participante = cliente,
                    .itens = {{.material = material, .valorUnitario = 100},
                              {.material = material, .valorUnitario = 50}}});
        f.document(
            {.empresa = a, .participante = cliente, .situacaoNfe = "C", .itens = {{.material = material}}});
        f.document({.empresa = a,
                    .saida = false,
                    .participante = cliente,
                    .itens = {{.material = material, .cfop = 1102}}});
        // An item checked by someone: ticking and editing it never rewrites who and when.
        executa(
            "UPDATE OBRIX_NFE.ITEM_NOTA SET CONFERIDO = 1, USUARIO_CONFERIDO = 'ANA', DATA_CONFERIDO = DATE "
            "'2024-12-01'");
    }
    void TearDown() override {
        if (lista) lista->free();
        JanelaTeste::TearDown();
    }
    void executa(const std::string& sql) { f.connection().execute(sql); }
    Variant valor(const std::string& sql) { return f.connection().selectValue(sql); }
    // The period's detail window with the outgoing items shown.
    void naJanela(const std::function<void(TF_ApuracaoIcmsIPIDetalhe&, TNotasApuracao&)>& corpo) {
        lista = Form::create<TF_ApuracaoIcmsIPI>();
        F_ApuracaoIcmsIPI = lista;
        lista->show();
        application().processMessages();
        ASSERT_TRUE(lista->MainTable->locate("ID_APURACAO_ICMS", Variant(nov)));
        whenModalShown([&](Form& janela) {
            auto& d = static_cast<TF_ApuracaoIcmsIPIDetalhe&>(janela);
            d.PageControl1->setActivePage(d.TabSheet2);
            d.pgDebitos->setActivePage(d.TabNotasSaidas);
            application().processMessages();
            corpo(d, *assessment::NotasDe(d));
            if (d.MainTable->state() != platform::db::DataSetState::Browse) d.MainTable->cancel();
            d.close();
        });
        lista->B_Altera->click();
    }
    static std::string texto(DBGrid* g, int linha, const char* campo) {
        return g->textAt(linha, g->columnByField(campo));
    }
    // Typed into a cell and the row left, as the user does.
    static void celula(DBGrid* g, int linha, const char* campo, const std::string& t) {
        auto* view = g->view();
        const QModelIndex i = view->model()->index(linha - 1, g->columnByField(campo)->index());
        ASSERT_TRUE(view->model()->flags(i) & Qt::ItemIsEditable) << campo;
        ASSERT_TRUE(view->model()->setData(i, qs(t), Qt::EditRole));
        dispatch(g, [g] { g->dataSet()->post(); });
    }
    // A click on the editing button of a row's cell, brought into view first.
    static void clicaBotao(DBGrid* g, int linha, const char* campo) {
        GridColumn* c = g->columnByField(campo);
        g->view()->scrollTo(g->view()->model()->index(linha - 1, c->index()));
        const QRect r = g->buttonRect(linha, c);
        ASSERT_FALSE(r.isEmpty()) << campo;
        ASSERT_TRUE(g->view()->viewport()->rect().contains(r)) << campo;
        const QPointF at = r.center();
        QMouseEvent press(QEvent::MouseButtonPress, at, g->view()->viewport()->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g->view()->viewport(), &press);
    }
    static void tica(DBGrid* g, int linha) {
        auto* view = g->view();
        emit view->clicked(view->model()->index(linha - 1, g->columnByField("SELECIONADO")->index()));
        dispatch(g, [g] { g->dataSet()->post(); });
    }
    TF_ApuracaoIcmsIPI* lista = nullptr;
    int a = 0;
    std::int64_t nov = 0;
};

TEST_F(Notas, EachItemOfThePeriodIsARowWithItsTotalsInTheFooter) {
    naJanela([](TF_ApuracaoIcmsIPIDetalhe& d, TNotasApuracao& n) {
        DBGrid* g = n.cxGrid1DBBandedTableView1;
        // The cancelled document carries no tax and is not listed.
        ASSERT_EQ(g->rowCount(), 2);
        EXPECT_EQ(texto(g, 1, "RAZAO_SOCIAL"), "Cliente Gama");
        EXPECT_EQ(texto(g, 1, "CFOP"), "5102");
        EXPECT_EQ(g->footerText(g->columnByField("VALOR_ICMS")), "27,00"); // 18 % of 100 and of 50
        EXPECT_EQ(g->footerText(g->columnByField("DOCUMENTO")), "Total:2");
        // The incoming side lists its own document.
        d.PageControl1->setActivePage(d.TabSheet3);
        d.PageControlEntradas->setActivePage(d.TabNotasEntradas);
        application().processMessages();
        EXPECT_EQ(n.cxGridDBBandedTableView1->rowCount(), 1);
        EXPECT_EQ(texto(n.cxGridDBBandedTableView1, 1, "CFOP"), "1102");
    });
    EXPECT_TRUE(erros.empty()) << erros.front();
}

// On an office screen (1366 x 768) each list shows its participants' names and its titles whole,
// and its bands' captions whole wherever the band's part in view has room for them: the presumed
// credit's band at the start of the outgoing list and scrolled in half.
TEST_F(Notas, NamesTitlesAndBandsShowWholeOnAnOfficeScreen) {
    const auto cliente = f.participant({.nome = "Supermercados Baía de Todos os Santos Ltda"});
    const auto fornecedor = f.participant({.nome = "Massas Mooca Industrialização por Encomenda Ltda"});
    // Issued late on the last day: the date shows (and takes the room of) the day alone.
    f.document({.empresa = a,
                .participante = cliente,
                .emissao = platform::DateTime::fromCivil(2024, 11, 30, 23, 10),
                .itens = {{.valorUnitario = 10}}});
    f.document({.empresa = a, .saida = false, .participante = fornecedor, .itens = {{.cfop = 1102}}});
    naJanela([](TF_ApuracaoIcmsIPIDetalhe& d, TNotasApuracao& n) {
        d.setWindowState(Qt::WindowNoState);
        d.setGeometry(0, 0, 1366, 768);
        for (DBGrid* g : {n.cxGrid1DBBandedTableView1, n.cxGridDBBandedTableView1}) {
            SCOPED_TRACE(g->objectName().toStdString());
            const bool saidas = g == n.cxGrid1DBBandedTableView1;
            if (!saidas) {
                d.PageControl1->setActivePage(d.TabSheet3);
                d.PageControlEntradas->setActivePage(d.TabNotasEntradas);
            }
            application().processMessages();
            ASSERT_EQ(g->rowCount(), saidas ? 3 : 2);
            if (saidas) {
                EXPECT_EQ(texto(g, 3, "DATA_EMISSAO"), "30/11/2024");
            }
            for (GridColumn* c : g->visibleColumns())
                EXPECT_TRUE(testsupport::TextosInteiros(g, c));
            for (const char* ate : {"SELECIONADO", "COD_AJUSTE_PRESUMIDO_APURACAO"}) {
                SCOPED_TRACE(ate);
                g->view()->scrollTo(g->view()->model()->index(0, g->columnByField(ate)->index()));
                application().processMessages();
                const bool exigida = saidas || ate != std::string("SELECIONADO");
                const int banda = g->columnByField("VALOR_CREDITO_PRESUMIDO")->band();
                if (exigida) {
                    EXPECT_TRUE(testsupport::BandaInteira(g, banda));
                }
            }
        }
    });
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Notas, ADaysDocumentsAreListedInTheOrderOfTheirNumbers) {
    const auto cliente = f.participant({.nome = "Cliente Delta"});
    for (const char* numero : {"1020", "103", "99"})
        f.document({.empresa = a,
                    .participante = cliente,
                    .documento = numero,
                    .emissao = platform::DateTime::fromCivil(2024, 11, 6),
                    .itens = {{.valorUnitario = 10}}});
    naJanela([](TF_ApuracaoIcmsIPIDetalhe&, TNotasApuracao& n) {
        DBGrid* g = n.cxGrid1DBBandedTableView1;
        ASSERT_EQ(g->rowCount(), 5);
        std::vector<std::string> numeros;
        for (int i = 3; i <= 5; ++i)
            numeros.push_back(texto(g, i, "DOCUMENTO"));
        EXPECT_EQ(numeros, (std::vector<std::string>{"99", "103", "1020"}));
    });
    EXPECT_TRUE(erros.empty()) << erros.front();
}

// "Resumo" of the debits: every total, "Valor ICMS ST" the last, inside the grid's visible width
// with its caption whole, and the CFOP footer summing the valid documents.
TEST_F(Notas, TheDebitsSummaryShowsEveryTotalWithoutScrolling) {
    naJanela([](TF_ApuracaoIcmsIPIDetalhe& d, TNotasApuracao&) {
        d.pgDebitos->setActivePage(d.TabResumoSaidas);
        application().processMessages();
        for (DBGrid* g : {d.cxGrid3, d.cxGrid2}) {
            SCOPED_TRACE(g->objectName().toStdString());
            EXPECT_TRUE(testsupport::DentroDoPai(g));
            ASSERT_EQ(g->visibleColumns().size(), 8u);
            for (GridColumn* c : g->visibleColumns())
                EXPECT_TRUE(testsupport::ColunaVisivel(g, c));
        }
        EXPECT_EQ(d.cxGrid2->footerText(d.cxGrid2->columnByField("VALOR_ICMS")), "27,00");
        EXPECT_EQ(d.cxGrid2->footerText(d.cxGrid2->columnByField("VALOR_ICMS_ST")), "0,00");
    });
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Notas, TheListsFollowThePeriodOfTheRow) {
    executa("INSERT INTO OBRIX.CONFIG_OBRIX (ID_CONFIG, PERMITE_ALT_PERIODO_APURACAO) VALUES (1, 0)");
    naJanela([](TF_ApuracaoIcmsIPIDetalhe& d, TNotasApuracao& n) {
        DBGrid* g = n.cxGrid1DBBandedTableView1;
        ASSERT_EQ(g->rowCount(), 2);
        // The period moved to December, a month without documents: no November note stays listed,
        // whether the list is on screen or shown again.
        d.PageControl1->setActivePage(d.TbsParametros);
        d.setActiveControl(d.dtpDataInicial);
        d.dtpDataInicial->setDate(platform::DateTime::fromCivil(2024, 12, 1));
        d.setActiveControl(nullptr);
        application().processMessages();
        EXPECT_EQ(n.Q_NotaSaidaICMS.paramByName("DATA_INICIAL").value(),
                  Variant(platform::DateTime::fromCivil(2024, 12, 1)));
        d.PageControl1->setActivePage(d.TabSheet2);
        d.pgDebitos->setActivePage(d.TabNotasSaidas);
        application().processMessages();
        EXPECT_EQ(g->rowCount(), 0);
    });
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Notas, TicksStayInTheWindowAndACodeChangeWritesBackAndReloadsTheTickedRows) {
    naJanela([this](TF_ApuracaoIcmsIPIDetalhe&, TNotasApuracao& n) {
        DBGrid* g = n.cxGrid1DBBandedTableView1;
        dispatch(n.SpdB_MarcarSaidas, [&n] { n.SpdB_MarcarSaidas->click(); });
        EXPECT_EQ(n.ListaItensSelecionados("S"), 2);
        dispatch(n.SpdB_InverterSaidas, [&n] { n.SpdB_InverterSaidas->click(); });
        EXPECT_EQ(n.ListaItensSelecionados("S"), 0);
        tica(g, 2);
        EXPECT_EQ(n.ListaItensSelecionados("S"), 1);
        // The other item of the period already holds codes in the item table.
        const auto segundo =
            n.Q_NotaSaidaICMS.valueAt(2, n.Q_NotaSaidaICMS.fieldByName("ID_ITEM_NOTA").index()).asInt64();
        executa("UPDATE OBRIX_NFE.ITEM_NOTA SET COD_AJUSTE_ICMS_DESONERADO = 'SP10090721', "
                "COD_AJUSTE_CREDITO_PRESUMIDO = "
                "'SP10000001' WHERE ID_ITEM_NOTA = " +
                std::to_string(segundo));
        // Only the exoneration code of the first item changes.
        celula(g, 1, "COD_AJUSTE_ICMS_DESONERADO", "SP10090710");
        const auto primeiro =
            n.Q_NotaSaidaICMS.valueAt(1, n.Q_NotaSaidaICMS.fieldByName("ID_ITEM_NOTA").index()).asInt64();
        const std::string onde = " WHERE ID_ITEM_NOTA = " + std::to_string(primeiro);
        EXPECT_EQ(valor("SELECT COD_AJUSTE_ICMS_DESONERADO FROM OBRIX_NFE.ITEM_NOTA" + onde).asString(),
                  "SP10090710");
        EXPECT_EQ(
            valor("SELECT COD_AJUSTE_ICMS_DESONERADO FROM OBRIX_VEN.ITEM_SAIDA_PRODUTO" + onde).asString(),
            "SP10090710");
        EXPECT_TRUE(valor("SELECT COD_AJUSTE_CREDITO_PRESUMIDO FROM OBRIX_NFE.ITEM_NOTA" + onde).isNull());
        // The ticked row is unticked and shows the item table's exoneration code (only that).
        EXPECT_EQ(n.ListaItensSelecionados("S"), 0);
        EXPECT_EQ(texto(g, 2, "COD_AJUSTE_ICMS_DESONERADO"), "SP10090721");
        EXPECT_EQ(texto(g, 2, "COD_AJUSTE_CREDITO_PRESUMIDO"), "");
        // A presumed-credit change writes the three columns; an unknown history is refused.
        dialogs_->answer(mrOk, "Código Histórico 99 inválido ou não cadastrado.");
        celula(g, 1, "ID_HISTORICO_CRED_PRESUMIDO", "99");
        n.Q_NotaSaidaICMS.cancel();
        celula(g, 1, "ID_HISTORICO_CRED_PRESUMIDO", "7");
        EXPECT_EQ(texto(g, 1, "DESCRICAO_HIST_CRED_PRESUMIDO"), "Crédito presumido");
        EXPECT_EQ(
            valor("SELECT ID_HISTORICO_CRED_PRESUMIDO FROM OBRIX_VEN.ITEM_SAIDA_PRODUTO" + onde).asInteger(),
            7);
        celula(g, 1, "COD_AJUSTE_CREDITO_PRESUMIDO", "SP10000002");
        celula(g, 1, "ID_HISTORICO_CRED_PRESUMIDO", "");
        EXPECT_EQ(valor("SELECT COD_AJUSTE_CREDITO_PRESUMIDO FROM OBRIX_NFE.ITEM_NOTA" + onde).asString(),
                  "SP10000002");
        EXPECT_TRUE(valor("SELECT ID_HISTORICO_CRED_PRESUMIDO FROM OBRIX_NFE.ITEM_NOTA" + onde).isNull());
        EXPECT_EQ(texto(g, 1, "DESCRICAO_HIST_CRED_PRESUMIDO"), "");
    });
    EXPECT_EQ(valor("SELECT COUNT(*) FROM OBRIX_NFE.ITEM_NOTA WHERE USUARIO_CONFERIDO = 'ANA' AND "
                    "DATA_CONFERIDO = DATE "
                    "'2024-12-01'")
                  .asInteger(),
              valor("SELECT COUNT(*) FROM OBRIX_NFE.ITEM_NOTA").asInteger());
    EXPECT_TRUE(erros.empty()) << erros.front();
}

// The bulk change of the presumed credit on each list: the ticked items are written and their rows,
// unticked, show what the items now hold (rate, base and value too, columns the list never edits),
// without an error window.
TEST_F(Notas, ABulkPresumedCreditChangeShowsTheTickedItemsNewFiguresInEachList) {
    naJanela([this](TF_ApuracaoIcmsIPIDetalhe& d, TNotasApuracao& n) {
        struct Lado {
            DBGrid* grade;
            SpeedButton* marcar;
            SpeedButton* altera;
            std::vector<std::string> bases, valores; // 4 % of each item's ICMS base
        };
        const Lado lados[] = {
            {n.cxGrid1DBBandedTableView1,
             n.SpdB_MarcarSaidas,
             n.SpdB_CreditoPresumido_Debito,
             {"100,00", "50,00"},
             {"4,00", "2,00"}},
            {n.cxGridDBBandedTableView1,
             n.SpdB_MarcarEntradas,
             n.SpdB_CreditoPresumido_Credito,
             {"100,00"},
             {"4,00"}},
        };
        for (const Lado& l : lados) {
            DBGrid* g = l.grade;
            SCOPED_TRACE(g->objectName().toStdString());
            if (g == n.cxGridDBBandedTableView1) {
                d.PageControl1->setActivePage(d.TabSheet3);
                d.PageControlEntradas->setActivePage(d.TabNotasEntradas);
                application().processMessages();
            }
            dispatch(l.marcar, [&l] { l.marcar->click(); });
            whenModalShown([](Form& janela) {
                auto& w = static_cast<TF_ApuracaoIcmsIPIDetalheAlteraHistoricoCreditoPresumito&>(janela);
                w.ckbCodAjusteDocFiscal->setChecked(true);
                w.Edt_CodigoAjuste->setText("SP10090721");
                w.ckbHistorico->setChecked(true);
                w.Edt_Historico->setText("7");
                w.ckbAliquota->setChecked(true);
                w.Edt_Aliquota->setText("4");
                dispatch(w.B_Grava, [&w] { w.B_Grava->click(); });
            });
            dispatch(l.altera, [&l] { l.altera->click(); });
            ASSERT_EQ(g->rowCount(), static_cast<int>(l.bases.size()));
            for (int r = 1; r <= g->rowCount(); ++r) {
                SCOPED_TRACE(r);
                EXPECT_EQ(texto(g, r, "SELECIONADO"), "0");
                EXPECT_EQ(texto(g, r, "COD_AJUSTE_CREDITO_PRESUMIDO"), "SP10090721");
                EXPECT_EQ(texto(g, r, "ID_HISTORICO_CRED_PRESUMIDO"), "7");
                EXPECT_EQ(texto(g, r, "DESCRICAO_HIST_CRED_PRESUMIDO"), "Crédito presumido");
                EXPECT_EQ(texto(g, r, "ALIQUOTA_CREDITO_PRESUMIDO"), " 4,00%"); // the column's form
                EXPECT_EQ(texto(g, r, "BASE_CREDITO_PRESUMIDO"), l.bases[static_cast<std::size_t>(r - 1)]);
                EXPECT_EQ(texto(g, r, "VALOR_CREDITO_PRESUMIDO"), l.valores[static_cast<std::size_t>(r - 1)]);
            }
            EXPECT_EQ(n.ListaItensSelecionados(g == n.cxGrid1DBBandedTableView1 ? "S" : "E"), 0);
        }
    });
    EXPECT_TRUE(erros.empty()) << erros.front();
}

// The history's button lists the ICMS histories by description; the one chosen shows with its
// description in the row and is written back to the item when the row is posted.
TEST_F(Notas, TheHistoryButtonPicksAHistoryForTheItem) {
    executa("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO) VALUES (3, "
            "'Anulação de débito', 'E', 1)");
    naJanela([this](TF_ApuracaoIcmsIPIDetalhe& d, TNotasApuracao& n) {
        for (DBGrid* g : {n.cxGrid1DBBandedTableView1, n.cxGridDBBandedTableView1}) {
            SCOPED_TRACE(g->objectName().toStdString());
            if (g == n.cxGridDBBandedTableView1) {
                d.PageControl1->setActivePage(d.TabSheet3);
                d.PageControlEntradas->setActivePage(d.TabNotasEntradas);
                application().processMessages();
            }
            std::vector<std::string> descricoes, tipos;
            whenModalShown([&](Form& janela) {
                auto& pesquisa = static_cast<TF_PesquisaGlobal5&>(janela);
                for (int r = 1; r <= pesquisa.DBGrid1->rowCount(); ++r) {
                    descricoes.push_back(
                        pesquisa.DBGrid1->textAt(r, pesquisa.DBGrid1->columnByField("Descrição")));
                    tipos.push_back(pesquisa.DBGrid1->textAt(r, pesquisa.DBGrid1->columnByField("Tipo")) +
                                    "/" +
                                    pesquisa.DBGrid1->textAt(r, pesquisa.DBGrid1->columnByField("Estorno")));
                }
                ASSERT_TRUE(pesquisa.Query->locate("Código Histórico", Variant(7)));
                pesquisa.B_OKClick();
            });
            clicaBotao(g, 1, "ID_HISTORICO_CRED_PRESUMIDO");
            EXPECT_EQ(descricoes, (std::vector<std::string>{"Anulação de débito", "Crédito presumido"}));
            EXPECT_EQ(tipos, (std::vector<std::string>{"Dedução/Sim", "Crédito/Não"}));
            EXPECT_EQ(texto(g, 1, "ID_HISTORICO_CRED_PRESUMIDO"), "7");
            EXPECT_EQ(texto(g, 1, "DESCRICAO_HIST_CRED_PRESUMIDO"), "Crédito presumido");
            dispatch(g, [g] { g->dataSet()->post(); });
            const auto item = g->dataSet()->fieldByName("ID_ITEM_NOTA").asInt64();
            EXPECT_EQ(
                valor("SELECT ID_HISTORICO_CRED_PRESUMIDO FROM OBRIX_NFE.ITEM_NOTA WHERE ID_ITEM_NOTA = " +
                      std::to_string(item))
                    .asInteger(),
                7);
        }
        // Cancelled: the row stays as it was.
        DBGrid* g = n.cxGridDBBandedTableView1;
        whenModalShown(
            [](Form& janela) { static_cast<TF_PesquisaGlobal5&>(janela).setModalResult(mrCancel); });
        clicaBotao(g, 1, "ID_HISTORICO_CRED_PRESUMIDO");
        EXPECT_EQ(g->dataSet()->state(), platform::db::DataSetState::Browse);
        EXPECT_EQ(texto(g, 1, "ID_HISTORICO_CRED_PRESUMIDO"), "7");
    });
    EXPECT_TRUE(erros.empty()) << erros.front();
}

// "Estorno Débito Indevido" shows on the outgoing list only in a period with an item that reverses a
// debit charged wrongly, with its amount and total.
TEST_F(Notas, TheWrongDebitReversalColumnShowsOnlyWhenAnItemHasOne) {
    struct Caso {
        const char* sql;
        bool visivel;
        const char* linha2;
        const char* total;
    };
    const Caso casos[] = {
        {"UPDATE OBRIX_NFE.ITEM_NOTA SET GERA_ESTORNO_DEBITO_INDEVIDO = 0", false, "0,00", "0,00"},
        // An amount without the flag does not open the column.
        {"UPDATE OBRIX_NFE.ITEM_NOTA SET VALOR_ESTORNO_DEBITO_INDEVIDO = 3", false, "3,00", "6,00"},
        {"UPDATE OBRIX_NFE.ITEM_NOTA SET GERA_ESTORNO_DEBITO_INDEVIDO = 1, VALOR_ESTORNO_DEBITO_INDEVIDO = "
         "1234.5 "
         "WHERE NUMERO_ITEM = 2 AND TIPO_DOCUMENTO = 1",
         true, "1.234,50", "1.237,50"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        executa(c.sql);
        naJanela([&](TF_ApuracaoIcmsIPIDetalhe&, TNotasApuracao& n) {
            DBGrid* g = n.cxGrid1DBBandedTableView1;
            GridColumn* col = g->columnByField("VALOR_ESTORNO_DEBITO_INDEVIDO");
            ASSERT_NE(col, nullptr);
            EXPECT_EQ(col->caption(), "Estorno Débito Indevido");
            EXPECT_EQ(col->visible(), c.visivel);
            EXPECT_EQ(texto(g, 2, "VALOR_ESTORNO_DEBITO_INDEVIDO"), c.linha2);
            EXPECT_EQ(g->footerText(col), c.total);
            EXPECT_EQ(n.cxGridDBBandedTableView1->columnByField("VALOR_ESTORNO_DEBITO_INDEVIDO"), nullptr);
        });
        lista->free();
        lista = nullptr;
    }
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Notas, AClosedPeriodShowsTheCodesReadOnlyAndTheBulkChangeNeedsTickedItems) {
    naJanela([this](TF_ApuracaoIcmsIPIDetalhe&, TNotasApuracao& n) {
        EXPECT_TRUE(n.SpdB_CreditoPresumido_Debito->isEnabled());
        dialogs_->answer(mrOk, "Não foi selecionado Notas Saídas.");
        dispatch(n.SpdB_CreditoPresumido_Debito, [&n] { n.SpdB_CreditoPresumido_Debito->click(); });
    });
    lista->free();
    lista = nullptr;
    executa("UPDATE OBRIX_FIS.APURACAO_ICMS SET USUARIO_FECHAMENTO = 'FISCAL'");
    naJanela([](TF_ApuracaoIcmsIPIDetalhe&, TNotasApuracao& n) {
        DBGrid* g = n.cxGrid1DBBandedTableView1;
        EXPECT_FALSE(n.SpdB_CreditoPresumido_Debito->isEnabled());
        for (const char* c : {"COD_AJUSTE_CREDITO_PRESUMIDO", "COD_AJUSTE_PRESUMIDO_APURACAO",
                              "ID_HISTORICO_CRED_PRESUMIDO", "COD_AJUSTE_ICMS_DESONERADO"}) {
            const QModelIndex i = g->view()->model()->index(0, g->columnByField(c)->index());
            EXPECT_FALSE(g->view()->model()->flags(i) & Qt::ItemIsEditable) << c;
        }
        EXPECT_TRUE(g->buttonRect(1, g->columnByField("ID_HISTORICO_CRED_PRESUMIDO")).isEmpty());
    });
}

TEST_F(Notas, EachDetalhesLabelOpensTheLinesOfItsFigureAndTheSummaryIsReloaded) {
    executa(
        "INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF) VALUES (70, " +
        std::to_string(nov) + ", 'RJ')");
    executa("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO) VALUES (1, "
            "'Outros', 'D', 0)");
    // The period is saved before its lines open: it has the return-of-sales history it needs.
    executa("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO) VALUES (8, "
            "'Devolução', "
            "'D', 0)");
    executa("UPDATE OBRIX_FIS.APURACAO_ICMS SET ID_HISTORICO_ICMS = 8");
    struct Aberta {
        std::string caption;
        std::int64_t id = 0;
        assessment::TributoAjuste tributo{};
    };
    std::vector<Aberta> abertas;
    naJanela([&](TF_ApuracaoIcmsIPIDetalhe& d, TNotasApuracao&) {
        d.PageControl1->setActivePage(d.TabSheet4);
        d.cxPageControl1->setActivePage(d.TabICMSST);
        application().processMessages();
        for (const char* nome : {"Label15", "Label20", "Label32", "lblDetalheDeducoesST"}) {
            auto* rotulo = d.findChild<Label*>(nome);
            ASSERT_NE(rotulo, nullptr) << nome;
            whenModalShown([&, nome](Form& janela) {
                auto& l = static_cast<TF_ApuracaoICMSCadHistorico&>(janela);
                abertas.push_back({l.caption(), l.vIdApuracao, l.vTributo});
                // A line added here shows in the summary once the list closes.
                if (std::string(nome) == "Label15")
                    executa(
                        "INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, "
                        "ID_HISTORICO_ICMS, VALOR) VALUES (1, " +
                        std::to_string(nov) + ", 1, 12.5)");
                l.close();
            });
            dispatch(rotulo, rotulo->onClick);
            application().processMessages();
        }
        EXPECT_EQ(d.QryResumo.fieldByName("OUTROS_DEBITOS_ICMS").asFloat(), 12.5);
    });
    ASSERT_EQ(abertas.size(), 4u);
    EXPECT_EQ(abertas[0].caption, "Detalhes Outros Débitos - ICMS");
    EXPECT_EQ(abertas[0].id, nov);
    EXPECT_EQ(abertas[1].caption, "Detalhes Outros Créditos - ICMS IPI");
    EXPECT_EQ(abertas[1].tributo, assessment::TributoAjuste::IPI);
    EXPECT_EQ(abertas[2].caption, "Detalhes Valores recolhidos ou a recolher extra-apuração - ICMS");
    EXPECT_EQ(abertas[3].caption, "Detalhes Deduções - ICMS ST");
    EXPECT_EQ(abertas[3].id, 70);
    EXPECT_EQ(abertas[3].tributo, assessment::TributoAjuste::ST);
    EXPECT_TRUE(erros.empty()) << erros.front();
}

} // namespace
