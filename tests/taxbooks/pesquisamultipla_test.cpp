// The multiple-selection dialog: what it returns for the rows the user selected, whichever
// row has the focus; the search by a text with pattern characters in it.
#include <QItemSelectionModel>
#include <QTableView>

#include "taxbooks/f_pesquisamultiplaselecao5.h"
#include "tests/taxbooks/livros_fixture.h"

using namespace platform::ui;

namespace {

const char* kMateriais = "SELECT CODIGO_MATERIAL, NOME FROM OBRIX_MAT.MATERIAL ORDER BY CODIGO_MATERIAL";

void seleciona(TF_PesquisaMultiplaSelecao5& p, const std::vector<int>& linhas) {
    auto* sel = p.cxGrid1->view()->selectionModel();
    sel->clearSelection();
    for (int l : linhas)
        sel->select(p.cxGrid1->view()->model()->index(l - 1, 0),
                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

TEST_F(Livros, TheMultipleSelectionReturnsTheSelectedRowsInTheListsOrder) {
    exec("INSERT INTO OBRIX_MAT.MATERIAL (CODIGO_MATERIAL, NOME, UNIDADE_MEDIDA, SITUACAO) VALUES (7003, "
         "'Porca 10%_A', "
         "'UN', 'D')");
    struct Caso {
        const char* nome;
        std::vector<int> selecionadas;
        int foco; // the current row (1-based)
        bool tudo;
        ModalResult resposta;
        std::optional<std::vector<std::string>> esperado;
    } casos[] = {
        {"two rows, the focus on a third", {1, 3}, 2, false, mrOk, std::vector<std::string>{"7001", "7003"}},
        {"one row, the focus elsewhere", {3}, 1, false, mrOk, std::vector<std::string>{"7003"}},
        {"none selected", {}, 2, false, mrOk, std::vector<std::string>{}},
        {"every row", {}, 1, true, mrOk, std::vector<std::string>{"7001", "7002", "7003"}},
        {"cancelled", {1}, 1, false, mrCancel, std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto* p = Form::create<TF_PesquisaMultiplaSelecao5>();
        whenModalShown([&](Form&) {
            EXPECT_EQ(p->caption(), "Pesquisa ");
            p->Query->moveTo(c.foco);
            seleciona(*p, c.selecionadas);
            if (c.tudo) p->B_SelecionarTudo->click();
            p->setModalResult(c.resposta);
        });
        const auto r = p->Open(kMateriais, 1, 2, 1, pgWordSearchMultiplaSelecao, "");
        EXPECT_EQ(r, c.esperado);
        EXPECT_FALSE(p->Query->active());
        p->release();
    }
}

TEST_F(Livros, ASearchMatchesPatternCharactersLiterallyAndOneRowFoundIsTheChoice) {
    exec("INSERT INTO OBRIX_MAT.MATERIAL (CODIGO_MATERIAL, NOME, UNIDADE_MEDIDA, SITUACAO) VALUES (7003, "
         "'Porca 10%_A', "
         "'UN', 'D')");
    exec("INSERT INTO OBRIX_MAT.MATERIAL (CODIGO_MATERIAL, NOME, UNIDADE_MEDIDA, SITUACAO) VALUES (7004, "
         "'Porca 10xyA', "
         "'UN', 'D')");
    auto* p = Form::create<TF_PesquisaMultiplaSelecao5>();
    std::vector<std::string> colunas;
    whenModalShown([&](Form&) {
        colunas = p->ComboBox1->items();
        EXPECT_EQ(p->ComboBox2->text(), "Contendo");
        p->Word_Search->setText("10%_");
        p->B_Localiza->click(); // one row: confirmed
    });
    const auto r =
        p->Open("SELECT CODIGO_MATERIAL * 1 \"ROWID\", CODIGO_MATERIAL, NOME FROM OBRIX_MAT.MATERIAL", 2, 3,
                3, pgWordSearchMultiplaSelecao, "");
    EXPECT_EQ(r, (std::optional<std::vector<std::string>>{{"7003"}}));
    EXPECT_EQ(colunas, (std::vector<std::string>{"CODIGO_MATERIAL", "NOME"})); // no ROWID to search by
    p->release();
}
