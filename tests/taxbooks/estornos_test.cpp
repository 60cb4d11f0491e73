// The reversal lists with their category windows and material exceptions, the DIEF lines with
// their accounts and the technical notes, on the editor.
#include <QApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QTableView>
#include <functional>

#include "framework/pesquisaglobal5.h"
#include "taxbooks/f_categoriaestorno.h"
#include "taxbooks/f_dief_detalhes.h"
#include "taxbooks/f_parametrosnotatecnica.h"
#include "taxbooks/f_pesquisamultiplaselecao5.h"
#include "tests/taxbooks/livros_fixture.h"

using namespace platform::ui;
using platform::Variant;
using platform::db::DataSetState;
using D = TF_ParametroLivrosDetalhe;

namespace {

// The value a pick list's statement takes from the window: the statement keeps its parameter
// and the value is bound to it, never written into its text.
struct ValorLigado {
    std::string parametro;
    Variant valor;
};

void confereValorLigado(platform::db::Query& q, const ValorLigado& esperado) {
    EXPECT_NE(q.sql().text().find(":" + esperado.parametro), std::string::npos) << q.sql().text();
    EXPECT_EQ(q.paramByName(esperado.parametro).value().asInt64(), esperado.valor.asInt64())
        << esperado.parametro;
}

// The next multiple-selection dialog: the rows whose column `coluna` shows one of `valores`.
void escolheNaMultipla(const std::string& coluna, const std::vector<std::string>& valores,
                       std::vector<std::string>* oferecidos = nullptr,
                       std::function<ValorLigado()> ligado = {}) {
    whenModalShown([=](Form& f) {
        auto& p = static_cast<TF_PesquisaMultiplaSelecao5&>(f);
        if (ligado) confereValorLigado(*p.Query, ligado());
        auto* sel = p.cxGrid1->view()->selectionModel();
        for (int i = 1; i <= p.Query->recordCount(); ++i) {
            const std::string v = p.Query->valueAt(i, p.Query->fieldByName(coluna).index()).asString();
            if (oferecidos) oferecidos->push_back(v);
            if (std::find(valores.begin(), valores.end(), v) != valores.end())
                sel->select(p.cxGrid1->view()->model()->index(i - 1, 0),
                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        p.setModalResult(valores.empty() ? mrCancel : mrOk);
    });
}

} // namespace

TEST_F(Livros, GroupItemsAreAddedOnceEachInTheOrderChosenAndTheHeaderIsWrittenFirst) {
    abre();
    whenModalShown([&](Form& janela) {
        auto& d = static_cast<D&>(janela);
        d.EstornoConsumo.gera->setChecked(true);
        auto& l = d.Estornos[D::kConsumoProprio];
        EXPECT_TRUE(l.inclui->isEnabled());
        EXPECT_FALSE(l.exclui->isEnabled()); // empty list
        d.MainTable->fieldByName("CODIGO_AJUSTE_CONSUMO_PROPRIO").setAsString("SP010301");
        d.MainTable->fieldByName("ID_HISTORICO_CONSUMO_PROPRIO").setAsInteger(31);
        dialogs_->answer(mrYes, "Para gravar este item");
        escolheNaMultipla("ID", {"501", "503"});
        l.inclui->click();
        EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.PARAMETRO_LIVROS"), 1);
        ASSERT_EQ(l.grid->rowCount(), 2);
        EXPECT_EQ(l.grid->textAt(1, l.grid->columnByField("CODIGO_NATUREZA_OPERACAO")), "5101");
        EXPECT_TRUE(l.exclui->isEnabled());
        // The pick list offers only the item not in the list yet; cancelling adds nothing.
        std::vector<std::string> oferecidos;
        escolheNaMultipla("ID", {}, &oferecidos, [&d] {
            return ValorLigado{"ID_PARAMETRO_LIVRO", d.MainTable->fieldByName("ID_PARAMETRO_LIVRO").value()};
        });
        l.inclui->click();
        EXPECT_EQ(oferecidos, (std::vector<std::string>{"502"}));
        EXPECT_EQ(l.grid->rowCount(), 2);
        // The other own-consumption list is a list of its own.
        escolheNaMultipla("ID", {"501"});
        d.Estornos[D::kFaturamentoEfetivo].inclui->click();
        dialogs_->answer(mrYes, "Deseja excluir o registro?");
        l.exclui->click();
        d.B_Grava->click();
    });
    lista->B_Novo->click();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.ESTORNO_CONSUMO_PROPRIO"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.ESTORNO_FATURAMENTO_EFETIVO WHERE "
                    "SEQUENCIAL_ITEM_GRUPO_ICMS = 501"),
              1);
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM OBRIX_FIS.ESTORNO_CONSUMO_PROPRIO E WHERE NOT EXISTS (SELECT 1 FROM "
              "OBRIX_FIS.PARAMETRO_LIVROS P WHERE P.ID_PARAMETRO_LIVRO = E.ID_PARAMETRO_LIVRO)"),
        0);
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Livros, WithTheSwitchOffTheReversalButtonsAreDisabledAndTheEditsGrey) {
    const auto id = cabecalho(a);
    exec(
        "UPDATE OBRIX_FIS.PARAMETRO_LIVROS SET GERA_EST_SAIDAS_BENEFICIADAS = 0 WHERE ID_PARAMETRO_LIVRO = " +
        std::to_string(id));
    abre();
    noEditor(a, [&](D& d) {
        EXPECT_FALSE(d.EstornoBeneficiadas.codigoAjuste->isEnabled());
        EXPECT_EQ(d.EstornoBeneficiadas.historico->color(), colors::menu);
        for (int i : {D::kSemRetorno, D::kCreditoEscriturada, D::kCreditoDevolucao}) {
            auto& l = d.Estornos[static_cast<std::size_t>(i)];
            EXPECT_FALSE(l.inclui->isEnabled());
            EXPECT_FALSE(l.exclui->isEnabled());
            if (l.altera) {
                EXPECT_FALSE(l.altera->isEnabled());
            }
        }
        EXPECT_TRUE(d.Estornos[D::kConsumoProprio].inclui->isEnabled());
        d.Cancela();
    });
}

// A category row of a reversal list, checked in its window, with its material exceptions.
TEST_F(Livros, ACategoryRowIsCheckedAndKeepsItsMaterialExceptions) {
    const auto id = cabecalho(a);
    abre();
    noEditor(a, [&](D& d) {
        auto& l = d.Estornos[D::kCreditoDevolucao];
        whenModalShown([&](Form& janela) {
            auto& c = static_cast<TF_CategoriaEstornoDetalhe&>(janela);
            EXPECT_EQ(c.caption(), "Detalhes Insumos - Devolução");
            EXPECT_EQ(c.V_IdParametroLivro, static_cast<double>(id));
            for (int categoria : {99, 10, 12}) {
                c.MainTable->fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setAsInteger(categoria);
                EXPECT_THROW(c.edtCategoriaExit(), platform::Abort);
            }
            c.MainTable->fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setAsInteger(11);
            c.edtCategoriaExit();
            EXPECT_EQ(c.edtDescricaoCategoria->text(), "Devolução de compra");
            // The category pick list of the header's rows takes the header's id.
            whenModalShown([&](Form& p) {
                auto& pesquisa = static_cast<TF_PesquisaGlobal5&>(p);
                confereValorLigado(*pesquisa.Query, {"ID_PARAMETRO_LIVRO", Variant(id)});
                pesquisa.setModalResult(mrCancel);
            });
            c.B_CategoriaClick();
            // The materials' pick list takes the key of the category row, written first.
            escolheNaMultipla("Código", {"7001", "7002"}, nullptr, [&c] {
                return ValorLigado{"ID_ESTORNO_BENEF_DEVOLUCAO",
                                   c.MainTable->fieldByName("ID_ESTORNO_BENEF_DEVOLUCAO").value()};
            });
            c.B_IncluiMaterial->click();
            EXPECT_EQ(c.grdMateriais->rowCount(), 2);
            EXPECT_FALSE(c.edtCategoria->isEnabled()); // the category stays while it has exceptions
            c.B_Grava->click();
        });
        l.inclui->click();
        ASSERT_EQ(l.grid->rowCount(), 1);
        EXPECT_TRUE(l.altera->isEnabled());
        // The same category again in the same list: refused by its window's check.
        whenModalShown([&](Form& janela) {
            auto& c = static_cast<TF_CategoriaEstornoDetalhe&>(janela);
            c.MainTable->fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setAsInteger(11);
            EXPECT_THROW(c.edtCategoriaExit(), platform::Abort);
            c.Cancela();
            c.B_Sair->click();
        });
        l.inclui->click();
        // The same category in the own-consumption order list is accepted.
        whenModalShown([&](Form& janela) {
            auto& c = static_cast<TF_CategoriaEstornoDetalhe&>(janela);
            c.MainTable->fieldByName("SEQUENCIAL_CATEGORIA_PEDIDO").setAsInteger(11);
            c.edtCategoriaExit();
            c.B_Grava->click();
        });
        d.Estornos[D::kCategoriaDevolucao].inclui->click();
        // A category with exceptions cannot be removed.
        dialogs_->answer(mrYes, "Deseja excluir o registro?");
        l.exclui->click();
        EXPECT_EQ(l.grid->rowCount(), 1);
        d.Cancela();
    });
    const auto m = mensagens();
    for (const char* t : {"Categoria não cadastrado.", "Categoria 10 - Venda não é do tipo DEVOLUÇÃO.",
                          "Categoria 12 - Devolução inativa não está ativa.",
                          "Categoria 11 - Devolução de compra Já cadastrada.",
                          "Não é possível excluir esta categoria. Existem materiais cadastrados."})
        EXPECT_NE(std::find(m.begin(), m.end(), t), m.end()) << t;
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.ESTORNO_BENEF_DEVOLUCAO"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.ESTORNO_MATERIAL_DEVOLUCAO"), 2);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.ESTORNO_CATEGORIA_DEVOLUCAO"), 1);
    EXPECT_TRUE(erros.empty()) << erros.front();
}

// DIEF: an expense line with its account, refusals of codes, the deletion of lines with accounts.
TEST_F(Livros, DiefLinesKeepTheirAccountsAndTheirCodesOncePerCompany) {
    const auto id = cabecalho(a);
    exec("INSERT INTO OBRIX_FIS.PARAMETROS_ESTOQUE_DIEF (ID_PARAMETROS_ESTOQUE_DIEF, ID_PARAMETROS, "
         "CODIGO_EMPRESA, "
         "CODIGO_ESTOQUE_DIEF) VALUES (90, " +
         std::to_string(id) + ", " + std::to_string(a) + ", 2)");
    exec("INSERT INTO OBRIX_FIS.ESTOQUE_CONTAS_DIEF (ID_ESTOQUE_CONTAS_DIEF, ID_PARAMETROS_ESTOQUE_DIEF, "
         "CODIGO_CONTA_CONTABIL) VALUES (1, 90, 101)");
    abre();
    noEditor(a, [&](D& d) {
        d.PageControl1->setActivePage(d.TabApuracao); // the DIEF lists load here
        // A blank code is refused and the window stays; a code that is not a number too.
        whenModalShown([&](Form& janela) {
            auto& w = static_cast<TF_DespesaDIEF_Detalhes&>(janela);
            clica(w.B_Grava);
            EXPECT_TRUE(w.inModalRun());
            w.edtCodigo->setText("1x");
            EXPECT_THROW(w.edtCodigoExit(), platform::Abort);
            w.MainTable->fieldByName("CODIGO_DESPESA_DIEF").setAsInteger(1);
            w.edtCodigoExit();
            EXPECT_EQ(w.edtDescricao->text(), "Energia elétrica");
            // The first account writes the line; the pick list takes the company.
            whenModalShown([&](Form& p) {
                auto& pesquisa = static_cast<TF_PesquisaGlobal5&>(p);
                confereValorLigado(*pesquisa.Query, {"EMPRESA", Variant(a)});
                ASSERT_TRUE(pesquisa.Query->locate("Código", Variant(4011)));
                pesquisa.B_OKClick();
            });
            w.B_IncluiConta->click();
            EXPECT_EQ(w.grdContas->rowCount(), 1);
            EXPECT_FALSE(w.B_Grava->isEnabled());
            w.B_Sair->click();
        });
        d.B_IncluiDespesa->click();
        ASSERT_EQ(d.grdDespesasDIEF->rowCount(), 1);
        // A line with accounts is not deleted.
        clica(d.B_ExcluiDespesa);
        EXPECT_EQ(d.grdDespesasDIEF->rowCount(), 1);
        // A stock line whose code is another line's is refused on change; with accounts, not deleted.
        whenModalShown([&](Form& janela) {
            auto& w = static_cast<TF_EstoqueDIEF_Detalhes&>(janela);
            w.MainTable->fieldByName("CODIGO_ESTOQUE_DIEF").setAsInteger(2);
            clica(w.B_Grava);
            EXPECT_EQ(w.MainTable->state(), DataSetState::Insert); // refused: the window stays
            w.Cancela();
            w.B_Sair->click();
        });
        clica(d.B_IncluiEstoque); // a second line with code 2: refused, the window stays
        clica(d.B_ExcluiEstoque);
        d.Cancela();
    });
    const auto m = mensagens();
    for (const char* t :
         {"Código de Despesa não informado!", "O Código de Despesa deve ser um número. Por favor, verifique!",
          "Existem Contas Cadastradas! Faça a exclusão primeiro! ",
          "Já existe uma estoque cadastrada para esse código. Por Favor, verifique!"})
        EXPECT_NE(std::find(m.begin(), m.end(), t), m.end()) << t;
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.PARAMETROS_DESPESAS_DIEF D JOIN "
                    "OBRIX_FIS.DESPESAS_CONTAS_DIEF C ON "
                    "C.ID_PARAMETROS_DESPESAS_DIEF = D.ID_PARAMETROS_DESPESAS_DIEF WHERE "
                    "D.CODIGO_DESPESA_DIEF = 1 AND "
                    "C.CODIGO_CONTA_CONTABIL = 401 AND D.ID_PARAMETROS = " +
                    std::to_string(id)),
              1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.PARAMETROS_ESTOQUE_DIEF"), 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.ESTOQUE_CONTAS_DIEF"), 1);
    EXPECT_TRUE(erros.empty()) << erros.front();
}

TEST_F(Livros, TechnicalNotesAreKeptPerCompanyWithTheirDocumentModel) {
    cabecalho(a);
    abre();
    noEditor(a, [&](D& d) {
        for (int i = 0; i < 2; ++i)
            whenModalShown([&](Form& janela) {
                auto& n = static_cast<TF_ParametrosNotaTecnica&>(janela);
                EXPECT_EQ(n.caption(), "Detalhes Parâmetros Notas Técnicas");
                // The code types as four digits, a point and three: the point comes by itself,
                // a letter and an eighth digit type nothing.
                n.setActiveControl(n.edtCodigo);
                for (char ch : std::string("2024x0019")) {
                    QKeyEvent tecla(QEvent::KeyPress, QChar(ch).toUpper().unicode(), Qt::NoModifier,
                                    QString(QChar(ch)));
                    QApplication::sendEvent(n.edtCodigo, &tecla);
                }
                EXPECT_EQ(n.edtCodigo->text(), "2024.001");
                n.setActiveControl(n.edtNome);
                n.MainTable->fieldByName("CODIGO_EFD").setAsString("99");
                EXPECT_THROW(n.edtModeloExit(), platform::Abort);
                EXPECT_TRUE(n.MainTable->fieldByName("CODIGO_EFD").isNull());
                n.MainTable->fieldByName("CODIGO_EFD").setAsString("55");
                n.edtModeloExit();
                EXPECT_EQ(n.edtDescricaoModelo->text(), "Nota Fiscal Eletrônica");
                n.B_Grava->click();
            });
        d.B_IncluiNotaTecnica->click();
        d.B_IncluiNotaTecnica->click();
        ASSERT_EQ(d.grdNotaTecnica->rowCount(), 2);
        EXPECT_EQ(d.grdNotaTecnica->textAt(1, d.grdNotaTecnica->columnByField("CODIGO_EFD")), "55");
        d.Cancela();
    });
    EXPECT_EQ(conta("SELECT COUNT(*) FROM OBRIX_FIS.PARAMETRO_NOTA_TECNICA WHERE CODIGO = '2024.001' AND "
                    "MODELO_DOC = 55 "
                    "AND CODIGO_EMPRESA = " +
                    std::to_string(a)),
              2);
    const auto m = mensagens();
    EXPECT_EQ(std::count(m.begin(), m.end(), "Modelo de Documento não encontrado. Por favor, verifique!"), 2);
}
