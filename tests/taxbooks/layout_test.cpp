// What the editor shows whole: the captions of the general tab of "Apuração ICMS e IPI" beside
// their editors, and every column of the reversal lists of goods side by side, with a row of the
// list, without scrolling.
#include "tests/support/geometria.h"
#include "tests/taxbooks/livros_fixture.h"

using namespace platform::ui;
using D = TF_ParametroLivrosDetalhe;
using testsupport::CaptionCabe;
using testsupport::ColunaVisivel;
using testsupport::DentroDoPai;
using testsupport::NaoSobrepoe;

TEST_F(Livros, TheGeneralTabShowsEveryCaptionWholeBesideItsEditor) {
    cabecalho(a);
    abre();
    noEditor(a, [&](D& d) {
        d.PageControl1->setActivePage(d.TabApuracao);
        d.PageControlApuracao->setActivePage(d.TabGeral);
        application().processMessages();
        struct Caso {
            const char* rotulo;
            QWidget* editor;
        };
        const Caso casos[] = {
            {"lblAliquotaFEEF", d.edtPercentualFEEF},
            {"lblHistoricoICMS", d.edtHistoricoICMS},
            {"lblObrigacaoFEEF", d.cmbObrigacaoFEEF},
            {"lblReceitaFEEF", d.edtReceitaFEEF},
            {"lblObrigacaoFundersul", d.cmbObrigacaoFundersul},
            {"lblReceitaFundersul", d.edtReceitaFundersul},
            {"lblObrigacaoDifal", d.cmbObrigacaoDifal},
            {"lblReceitaDifal", d.edtReceitaDifal},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.rotulo);
            auto* l = d.findChild<Label*>(c.rotulo);
            ASSERT_NE(l, nullptr);
            EXPECT_TRUE(CaptionCabe(l));
            EXPECT_TRUE(NaoSobrepoe(l, c.editor));
            EXPECT_TRUE(DentroDoPai(c.editor));
        }
        // "Código Obrigação" three times: FEEF, Fundersul and DIFAL.
        int obrigacoes = 0;
        for (auto* l : d.TabGeral->findChildren<Label*>())
            if (l->caption() == "Código Obrigação") ++obrigacoes;
        EXPECT_EQ(obrigacoes, 3);
        d.Cancela();
    });
}

TEST_F(Livros, TheReversalListsOfGoodsShowAllTheirColumnsWithoutScrolling) {
    const auto id = cabecalho(a);
    exec("INSERT INTO OBRIX_FIS.ESTORNO_CONSUMO_PROPRIO (ID_ESTORNO_CONSUMO_PROPRIO, ID_PARAMETRO_LIVRO,"
         " SEQUENCIAL_ITEM_GRUPO_ICMS) VALUES (1, " +
         std::to_string(id) + ", 501)");
    abre();
    noEditor(a, [&](D& d) {
        d.PageControl1->setActivePage(d.TabApuracao);
        d.PageControlApuracao->setActivePage(d.TabEstornos);
        const std::pair<TabSheet*, int> listas[] = {{d.EstornoConsumo.aba, D::kConsumoProprio},
                                                    {d.EstornoConsumo.aba, D::kFaturamentoEfetivo},
                                                    {d.EstornoBeneficiadas.aba, D::kSemRetorno}};
        for (const auto& [aba, i] : listas) {
            d.PageControlEstornos->setActivePage(aba);
            application().processMessages();
            DBGrid* grade = d.Estornos[static_cast<std::size_t>(i)].grid;
            SCOPED_TRACE(grade->objectName().toStdString());
            ASSERT_TRUE(grade->isVisible());
            EXPECT_TRUE(DentroDoPai(grade->parentWidget())); // the list's group inside its tab
            EXPECT_EQ(grade->visibleColumns().size(), 9u);
            for (GridColumn* c : grade->visibleColumns())
                EXPECT_TRUE(ColunaVisivel(grade, c));
        }
        d.PageControlEstornos->setActivePage(d.EstornoConsumo.aba);
        // The row reads as the user sees it: group, CFOP.
        DBGrid* grade = d.Estornos[D::kConsumoProprio].grid;
        ASSERT_EQ(grade->rowCount(), 1);
        EXPECT_EQ(grade->textAt(1, grade->columnByField("CODIGO_NATUREZA_OPERACAO")), "5101");
        EXPECT_FALSE(grade->textAt(1, grade->columnByField("CODIGO_GRUPO_ICMS")).empty());
        d.Cancela();
    });
}
