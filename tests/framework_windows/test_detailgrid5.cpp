// The record editor on a derived list and editor of ICMS histories: new, change, save,
// cancel and delete with the rows checked in the database, the close question, failed
// saves, the rights where the action happens and the read-only view.
#include "tests/framework_windows/windows_fixture.h"

using namespace platform::ui;
using platform::db::DataSetState;
using platform::db::Query;

namespace {

class EditorTest : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        direitos(0, 0, 0);
    }
    TF_Historicos* lista = nullptr;
    TF_HistoricoDetalhe* editor() { return lista->F_HistoricoDetalhe; }
    // The list over the given rows, positioned on the first.
    void abre(std::vector<std::pair<int, std::string>> linhas) {
        for (auto& [id, d] : linhas)
            historico(id, d);
        lista = abreLista();
    }
    // Runs `acao` inside the editor's next modal run.
    void noEditor(std::function<void(TF_HistoricoDetalhe&)> acao) {
        whenModalShown([acao](Form& f) {
            auto* e = dynamic_cast<TF_HistoricoDetalhe*>(&f);
            ASSERT_NE(e, nullptr) << f.name();
            ativa(e);
            acao(*e);
        });
    }
};

bool somenteLeitura(QObject* c) {
    return basewindows::SomenteLeitura(c);
}

} // namespace

TEST_F(EditorTest, TheEditorCarriesItsButtonsMenusAndTexts) {
    abre({});
    auto* e = editor();
    EXPECT_EQ(e->B_Novo->caption(), "&Novo");
    EXPECT_EQ(e->B_Novo->hint(), "Gravar e inserir um registro");
    EXPECT_EQ(e->B_Grava->hint(), "Gravar e fechar a tela");
    EXPECT_EQ(e->B_Sair->hint(), "Fechar a janela");
    EXPECT_EQ(e->Novo1->shortcut(), QKeySequence(Qt::Key_Insert));
    EXPECT_EQ(e->Grava1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(e->Sair1->shortcut(), QKeySequence(Qt::Key_Escape));
    EXPECT_EQ(e->Modifica1->shortcut(), QKeySequence(Qt::Key_Return));
    EXPECT_EQ(e->Modifica1->shortcutContext(), Qt::WidgetWithChildrenShortcut);
    EXPECT_EQ(e->siLang_F_DetailGrid5->getText("IDS_0"), "Deseja excluir registro?");
    EXPECT_EQ(e->siLang_F_DetailGrid5->getText("IDS_1"), "Dados alterados. Deseja gravar o registro?");
    EXPECT_EQ(e->FirstTabField, e->DBEdit_Descricao);
    EXPECT_EQ(e->SavedObjects.size(), 513u);
}

TEST_F(EditorTest, NewAndChangeThroughTheListSaveTheRowInTheDatabase) {
    abre({});
    noEditor([](TF_HistoricoDetalhe& e) {
        EXPECT_EQ(e.MainTable->state(), DataSetState::Insert);
        EXPECT_EQ(e.activeControl(), e.DBEdit_Descricao); // FirstTabField
        e.DBEdit_Descricao->setText("Novo histórico");
        QTest::keyClick(e.DBEdit_Descricao, Qt::Key_Return); // Enter moves on
        EXPECT_EQ(e.activeControl(), e.DBEdit_Tipo);
        e.DBEdit_Tipo->setText("D");
        e.B_Grava->click();
    });
    lista->B_Novo->click();
    EXPECT_EQ(contagem(), 1);
    EXPECT_EQ(descricao(1000), "Novo histórico");
    EXPECT_EQ(lista->MainTable->state(), DataSetState::Browse);
    EXPECT_FALSE(lista->MainTable->updatesPending());
    EXPECT_FALSE(conexao->inTransaction());
    EXPECT_EQ(lista->B_Altera->isEnabled(), true);

    noEditor([](TF_HistoricoDetalhe& e) {
        EXPECT_EQ(e.MainTable->state(), DataSetState::Edit);
        e.DBEdit_Descricao->setText("Alterado");
        QTest::keyClick(e.DBEdit_Descricao, Qt::Key_S, Qt::ControlModifier); // Grava1
    });
    lista->cxGrid1->onDblClick(); // a double click changes the row
    EXPECT_EQ(descricao(1000), "Alterado");
    EXPECT_EQ(lista->MainTable->state(), DataSetState::Browse);
}

TEST_F(EditorTest, TheCloseQuestionSavesDiscardsOrKeepsTheWindowOpen) {
    struct Caso {
        const char* nome;
        const char* digitado; // null: no change
        std::vector<ModalResult> respostas;
        std::string gravado;
        bool ficaAberta; // after the first answer
    };
    const std::vector<Caso> casos = {
        {"no change asks nothing", nullptr, {}, "Original", false},
        {"Yes saves", "Sim", {mrYes}, "Sim", false},
        {"No discards", "Nao", {mrNo}, "Original", false},
        {"Cancel keeps the window open with the typed value", "Cancela", {mrCancel}, "Original", true},
    };
    abre({{1, "Original"}});
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        executa("UPDATE OBRIX_FIS.HISTORICO_ICMS SET DESCRICAO = 'Original'");
        lista->B_Localiza->click();
        noEditor([&](TF_HistoricoDetalhe& e) {
            if (c.digitado) e.DBEdit_Descricao->setText(c.digitado);
            for (ModalResult r : c.respostas)
                dialogs().answer(r, "Dados alterados. Deseja gravar o registro?");
            CloseAction acao = CloseAction::Hide;
            e.FormClose(acao);
            EXPECT_EQ(acao == CloseAction::None, c.ficaAberta);
            if (c.ficaAberta) {
                EXPECT_EQ(e.DBEdit_Descricao->text(), c.digitado);
                EXPECT_EQ(e.MainTable->fieldByName("DESCRICAO").asString(), c.digitado);
                dialogs().answer(mrNo);
            }
            e.B_Sair->click();
        });
        const size_t antes = dialogs().shown().size();
        lista->B_Altera->click();
        EXPECT_EQ(descricao(1), c.gravado);
        EXPECT_EQ(lista->MainTable->fieldByName("DESCRICAO").asString(), c.gravado);
        EXPECT_EQ(lista->MainTable->state(), DataSetState::Browse);
        EXPECT_FALSE(lista->MainTable->updatesPending());
        if (!c.digitado) {
            EXPECT_EQ(dialogs().shown().size(), antes);
        }
    }
}

TEST_F(EditorTest, AFailedApplyRollsBackAndKeepsTheRowInEditStateWithItsUpdatesPending) {
    abre({});
    noEditor([this](TF_HistoricoDetalhe& e) {
        e.DBEdit_Descricao->setText("Sem tipo"); // TIPO is NOT NULL in the table
        EXPECT_THROW(e.B_Grava->click(), platform::db::DatabaseError);
        EXPECT_TRUE(e.inModalRun());
        EXPECT_EQ(e.MainTable->state(), DataSetState::Edit);
        EXPECT_TRUE(e.MainTable->updatesPending());
        EXPECT_EQ(e.MainTable->fieldByName("DESCRICAO").asString(), "Sem tipo");
        EXPECT_FALSE(conexao->inTransaction());
        EXPECT_EQ(contagem(), 0);
        // "Novo" after a failed save inserts nothing.
        EXPECT_THROW(e.B_NovoClick(), platform::db::DatabaseError);
        EXPECT_EQ(e.MainTable->state(), DataSetState::Edit);
        EXPECT_EQ(e.MainTable->recordCount(), 1);
        // Mended, the same row saves.
        e.DBEdit_Tipo->setText("C");
        e.B_Grava->click();
    });
    lista->B_Novo->click();
    EXPECT_EQ(contagem(), 1);
    EXPECT_EQ(valor("SELECT TIPO FROM OBRIX_FIS.HISTORICO_ICMS").asString(), "C");
}

TEST_F(EditorTest, AFailingCommitHookRollsBackTheAppliedChangesOfTheSameSave) {
    abre({{1, "Original"}});
    editor()->OnCommit = [](bool excluindo) {
        if (!excluindo) throw platform::Error("hook falhou");
    };
    noEditor([this](TF_HistoricoDetalhe& e) {
        e.DBEdit_Descricao->setText("Mudado");
        EXPECT_THROW(e.Grava(), platform::Error);
        EXPECT_EQ(descricao(1), "Original");
        EXPECT_TRUE(e.MainTable->updatesPending());
        EXPECT_EQ(e.MainTable->state(), DataSetState::Edit);
        dialogs().answer(mrNo);
        e.B_Sair->click();
    });
    lista->B_Altera->click();
    EXPECT_EQ(descricao(1), "Original");
    EXPECT_EQ(lista->MainTable->fieldByName("DESCRICAO").asString(), "Original");
}

TEST_F(EditorTest, NovoSavesInsertsANewRowAndRerunsTheShowHandler) {
    abre({});
    noEditor([](TF_HistoricoDetalhe& e) {
        EXPECT_EQ(e.shows, 1);
        e.DBEdit_Descricao->setText("Primeiro");
        e.DBEdit_Tipo->setText("D");
        QTest::keyClick(e.DBEdit_Tipo, Qt::Key_Insert); // Novo1
        EXPECT_EQ(e.shows, 2);
        EXPECT_TRUE(e.inModalRun());
        EXPECT_EQ(e.MainTable->state(), DataSetState::Insert);
        e.DBEdit_Descricao->setText("Segundo");
        e.DBEdit_Tipo->setText("C");
        e.B_Grava->click();
    });
    lista->B_Novo->click();
    EXPECT_EQ(contagem(), 2);
    EXPECT_EQ(descricao(1000), "Primeiro");
    EXPECT_EQ(descricao(1001), "Segundo");
}

TEST_F(EditorTest, DeleteAsksAndDeletesInOneTransaction) {
    abre({{1, "Um"}, {2, "Dois"}});
    dialogs().answer(mrNo, "Deseja excluir registro?");
    lista->B_Exclui->click();
    EXPECT_EQ(contagem(), 2);
    EXPECT_FALSE(conexao->inTransaction());

    dialogs().answer(mrYes, "Deseja excluir registro?");
    lista->Exclui1->click();
    EXPECT_EQ(contagem(), 1);
    EXPECT_EQ(descricao(2), "Dois");
    EXPECT_EQ(lista->MainTable->recordCount(), 1);
    EXPECT_FALSE(lista->MainTable->updatesPending());

    // A failing delete brings the row back; an editor never shown deletes as well.
    auto* avulso = cria<TF_DetailGrid5>();
    avulso->OnCommit = [](bool excluindo) {
        if (excluindo) throw platform::Error("sem exclusão");
    };
    EXPECT_THROW(avulso->ExcluiRegistro(lista->MainTable, false, mrYes), platform::Error);
    EXPECT_EQ(contagem(), 1);
    EXPECT_EQ(lista->MainTable->recordCount(), 1);
    EXPECT_FALSE(lista->MainTable->updatesPending());
    EXPECT_FALSE(conexao->inTransaction());
    avulso->OnCommit = [](bool) {};
    EXPECT_EQ(avulso->ExcluiRegistro(lista->MainTable, false, mrYes), mrYes);
    EXPECT_EQ(contagem(), 0);
    EXPECT_EQ(avulso->ExcluiRegistro(lista->MainTable, false, mrNo), mrNo);
}

TEST_F(EditorTest, TheRightsAreCheckedWhereTheActionHappens) {
    abre({{1, "Um"}});
    // No insert right: the editor refuses a new row, however it is reached.
    direitos(1, 0, 0);
    dialogs().answer(mrOk, "sem permissão para incluir");
    EXPECT_THROW(editor()->NovoRegistro(lista->MainTable), platform::Abort);
    EXPECT_EQ(lista->MainTable->state(), DataSetState::Browse);
    // Inside a change, "Novo" (Ins) saves nothing and inserts nothing.
    noEditor([this](TF_HistoricoDetalhe& e) {
        e.DBEdit_Descricao->setText("Mudado");
        dialogs().answer(mrOk, "sem permissão para incluir");
        EXPECT_THROW(e.B_Novo->click(), platform::Abort);
        dialogs().answer(mrOk, "sem permissão para incluir");
        QTest::keyClick(e.DBEdit_Descricao, Qt::Key_Insert); // the shortcut is refused the same way
        EXPECT_EQ(descricao(1), "Um");
        EXPECT_EQ(e.MainTable->state(), DataSetState::Edit);
        EXPECT_EQ(e.MainTable->recordCount(), 1);
        e.B_Grava->click();
    });
    lista->B_Altera->click();
    EXPECT_EQ(descricao(1), "Mudado");
    EXPECT_EQ(contagem(), 1);

    // No delete right: refused before the question.
    direitos(0, 0, 1);
    dialogs().answer(mrOk, "sem permissão para excluir");
    EXPECT_THROW(editor()->ExcluiRegistro(lista->MainTable, false, mrYes), platform::Abort);
    EXPECT_EQ(contagem(), 1);
}

TEST_F(EditorTest, WithoutTheUpdateRightTheEditorIsReadOnlyAndNovoGivesTheStatesBack) {
    abre({{1, "Um"}});
    auto* e = editor();
    e->Exclui1->setEnabled(false); // disabled before any view: stays so
    e->DBGrid_Itens->setReadOnly(false);
    direitos(0, 1, 0);
    const auto visao = [this](TF_HistoricoDetalhe& ed) {
        for (SpeedButton* b : {ed.B_Novo, ed.B_Grava})
            EXPECT_FALSE(b->isEnabled()) << b->name();
        EXPECT_TRUE(ed.B_Sair->isEnabled());
        for (MenuItem* m : {ed.Novo1, ed.Grava1, ed.Adiciona1, ed.Modifica1, ed.Exclui1})
            EXPECT_FALSE(m->isEnabled()) << m->name();
        EXPECT_TRUE(ed.Sair1->isEnabled());
        for (QObject* c : std::vector<QObject*>{ed.DBGrid_Itens, ed.DBEdit_Descricao, ed.DBEdit_Tipo,
                                                ed.DBMemo_Fundamentacao})
            EXPECT_TRUE(somenteLeitura(c)) << c->objectName().toStdString();
        // Typing changes nothing, Ctrl+S does nothing, a direct save is refused.
        ed.DBEdit_Descricao->setText("Mudado");
        QTest::keyClick(ed.DBEdit_Descricao, Qt::Key_S, Qt::ControlModifier);
        dialogs().answer(mrOk, "sem permissão para alterar");
        EXPECT_THROW(ed.Grava(), platform::Abort);
        EXPECT_EQ(descricao(1), "Um");
        ed.B_Sair->click(); // never asks
    };
    noEditor(visao);
    lista->B_Altera->click();
    EXPECT_EQ(lista->MainTable->state(), DataSetState::Browse);
    EXPECT_EQ(lista->MainTable->fieldByName("DESCRICAO").asString(), "Um");
    EXPECT_EQ(e->shows, 1); // ran before the view detached it
    noEditor(visao);        // a second view before the states were given back
    lista->B_Altera->click();

    direitos(0, 0, 0);
    EXPECT_EQ(e->shows, 2); // AlteraRegistro took it back from slot 0
    noEditor([](TF_HistoricoDetalhe& ed) {
        EXPECT_EQ(ed.shows, 3);
        for (SpeedButton* b : {ed.B_Novo, ed.B_Grava})
            EXPECT_TRUE(b->isEnabled()) << b->name();
        for (MenuItem* m : {ed.Novo1, ed.Grava1, ed.Adiciona1, ed.Modifica1})
            EXPECT_TRUE(m->isEnabled()) << m->name();
        EXPECT_FALSE(ed.Exclui1->isEnabled());
        for (QObject* c : std::vector<QObject*>{ed.DBGrid_Itens, ed.DBEdit_Descricao, ed.DBEdit_Tipo,
                                                ed.DBMemo_Fundamentacao})
            EXPECT_FALSE(somenteLeitura(c)) << c->objectName().toStdString();
        ed.DBEdit_Descricao->setText("Dois");
        ed.DBEdit_Tipo->setText("D");
        ed.B_Grava->click();
    });
    lista->B_Novo->click();
    EXPECT_EQ(contagem(), 2);
    EXPECT_EQ(e->SavedObjectsCount, 0);
}

TEST_F(EditorTest, ConsultaShowsTheRowWithoutSaveAndGivesTheButtonsBack) {
    abre({{1, "Um"}});
    noEditor([](TF_HistoricoDetalhe& e) {
        for (QObject* c : std::vector<QObject*>{e.B_Novo, e.B_Grava, e.Novo1, e.Grava1})
            EXPECT_FALSE(basewindows::Habilitado(c)) << c->objectName().toStdString();
        EXPECT_EQ(e.MainTable->state(), DataSetState::Browse);
        e.B_Sair->click();
    });
    editor()->ConsultaRegistro(lista->MainTable);
    auto* e = editor();
    for (QObject* c : std::vector<QObject*>{e->B_Novo, e->B_Grava, e->Novo1, e->Grava1})
        EXPECT_TRUE(basewindows::Habilitado(c)) << c->objectName().toStdString();
}

TEST_F(EditorTest, TheActiveEditHandsItsValueOverAndRunsItsExitHandlerOnce) {
    abre({{1, "Um"}});
    noEditor([](TF_HistoricoDetalhe& e) {
        e.setActiveControl(e.DBEdit_Tipo);
        const int antes = e.saidasTipo;
        e.DBEdit_Tipo->setText("C");
        e.ExecutaOnExit();
        EXPECT_EQ(e.MainTable->fieldByName("TIPO").asString(), "C");
        EXPECT_EQ(e.saidasTipo, antes + 1);
        EXPECT_EQ(e.activeControl(), e.DBEdit_Tipo);
        // Enter in the memo breaks the line.
        e.setActiveControl(e.DBMemo_Fundamentacao);
        QTest::keyClick(e.DBMemo_Fundamentacao, Qt::Key_Return);
        EXPECT_EQ(e.activeControl(), e.DBMemo_Fundamentacao);
        e.B_Grava->click();
    });
    lista->B_Altera->click();
    EXPECT_EQ(valor("SELECT TIPO FROM OBRIX_FIS.HISTORICO_ICMS").asString(), "C");
}
