// Every path that inserts, changes or deletes through the base windows checks its right at the
// action: the toolbar button, the menu item, its shortcut, the grid's double click and the
// editor's own routine. A table of paths, tried with each right denied, and the rights of a
// window's own routine (its class name).
#include "windows_fixture.h"

namespace {

using platform::ui::mrOk;

enum class Acao { Inclui, Altera, Exclui };

struct Caminho {
    const char* nome;
    Acao acao;
    std::function<void(TF_Historicos&)> percorre;
};

const char* negado(Acao a) {
    return a == Acao::Inclui ? "incluir" : a == Acao::Altera ? "alterar" : "excluir";
}

// In the editor: a change typed and saved, then the window closed.
void gravaNoEditor(TF_Historicos& f) {
    platform::ui::whenModalShown([&f](platform::ui::Form& editor) {
        f.MainTable->fieldByName("DESCRICAO").setAsString("Mudou");
        try {
            f.F_HistoricoDetalhe->B_Grava->click();
        } catch (const platform::Abort&) {
        }
        editor.close();
    });
}

std::vector<Caminho> caminhos() {
    return {
        {"botão Novo", Acao::Inclui, [](TF_Historicos& f) { f.B_Novo->click(); }},
        {"item Novo", Acao::Inclui, [](TF_Historicos& f) { f.Novo1->trigger(); }},
        {"atalho Ins", Acao::Inclui,
         [](TF_Historicos& f) { QTest::keyClick(f.cxGrid1->view(), Qt::Key_Insert); }},
        {"rotina NovoRegistro", Acao::Inclui,
         [](TF_Historicos& f) { f.F_HistoricoDetalhe->NovoRegistro(f.MainTable); }},
        {"botão Exclui", Acao::Exclui, [](TF_Historicos& f) { f.B_Exclui->click(); }},
        {"item Exclui", Acao::Exclui, [](TF_Historicos& f) { f.Exclui1->trigger(); }},
        {"atalho Ctrl+Del", Acao::Exclui,
         [](TF_Historicos& f) { QTest::keyClick(f.cxGrid1->view(), Qt::Key_Delete, Qt::ControlModifier); }},
        {"rotina ExcluiRegistro", Acao::Exclui,
         [](TF_Historicos& f) { f.F_HistoricoDetalhe->ExcluiRegistro(f.MainTable); }},
        // Changing: the editor opens read-only, and its save refuses.
        {"duplo clique e grava", Acao::Altera,
         [](TF_Historicos& f) {
             gravaNoEditor(f);
             f.cxGrid1->onDblClick();
         }},
        {"rotina AlteraRegistro e grava", Acao::Altera,
         [](TF_Historicos& f) {
             gravaNoEditor(f);
             f.F_HistoricoDetalhe->AlteraRegistro(f.MainTable);
         }},
    };
}

class DireitosTest : public WindowsTest {
protected:
    void direitosDe(const char* rotina, int noInsert, int noUpdate, int noDelete) {
        executa(std::string(
                    "INSERT INTO OBRIX.DIREITO_USUARIO (USUARIO, ROTINA, NO_INSERT, NO_UPDATE, NO_DELETE) "
                    "VALUES ('FISCAL', '") +
                rotina + "', " + std::to_string(noInsert) + ", " + std::to_string(noUpdate) + ", " +
                std::to_string(noDelete) + ")");
    }
    // Runs the path; a refusal is a silent stop after a warning, or no action at all when
    // the path's control is disabled.
    void percorre(const Caminho& c, TF_Historicos& f) {
        try {
            c.percorre(f);
        } catch (const platform::Abort&) {
        }
        platform::ui::application().processMessages();
        if (f.MainTable->state() != platform::db::DataSetState::Browse) f.MainTable->cancel();
        f.MainTable->cancelUpdates();
    }
};

TEST_F(DireitosTest, EveryPathRefusesTheActionWhoseRightIsDenied) {
    for (const Caminho& c : caminhos()) {
        for (const char* rotina : {"*", "TF_Historicos"}) {
            SCOPED_TRACE(std::string(c.nome) + " / rotina " + rotina);
            executa("DELETE FROM OBRIX_FIS.HISTORICO_ICMS");
            historico(1, "Um");
            executa("DELETE FROM OBRIX.DIREITO_USUARIO");
            // The window's own row denies; the general row allows (or the reverse order of
            // precedence would let the action through).
            if (std::string(rotina) != "*") direitosDe("*", 0, 0, 0);
            direitosDe(rotina, c.acao == Acao::Inclui, c.acao == Acao::Altera, c.acao == Acao::Exclui);
            auto* f = abreLista();
            ativa(f);
            f->cxGrid1->setFocus();
            // Each refusal says which right is missing (at most once per path).
            dialogs().answer(mrOk, std::string("Usuário sem permissão para ") + negado(c.acao));
            percorre(c, *f);
            EXPECT_EQ(contagem(), 1);
            EXPECT_EQ(descricao(1), "Um");
            // A path whose control is disabled shows nothing: the queued answer is left over.
            dialogs().clearPending();
            platform::ui::clearModalActions();
            f->free();
        }
    }
}

TEST_F(DireitosTest, TheWindowsRoutineDecidesItsButtonsAndFollowsTheActiveWindow) {
    historico(1, "Um");
    direitosDe("*", 0, 0, 0);
    direitosDe("TF_Historicos", 1, 1, 1);
    auto* f = abreLista();
    EXPECT_EQ(basewindows::RotinaDe(*f), "TF_Historicos");
    EXPECT_FALSE(f->B_Novo->isEnabled());
    EXPECT_FALSE(f->B_Exclui->isEnabled());
    EXPECT_FALSE(f->Novo1->isEnabled()); // the item follows its button
    EXPECT_TRUE(f->NO_Update);

    // Another routine in between (another window): the list's action reads its own again.
    basewindows::DefineRotina("OUTRA");
    EXPECT_FALSE(basewindows::CarregaDireitos().NO_Insert);
    dialogs().answer(mrOk, "Usuário sem permissão para incluir registros.");
    EXPECT_THROW(f->B_Novo->click(), platform::Abort);
    EXPECT_EQ(contagem(), 1);
}

TEST_F(DireitosTest, AShortcutObeysTheStateOfTheButtonItStandsFor) {
    historico(1, "Um");
    direitos(0, 0, 0);
    auto* f = abreLista();
    ativa(f);
    f->cxGrid1->setFocus();
    int novos = 0;
    f->B_Novo->onClick = [&novos] { ++novos; };
    f->B_Novo->setEnabled(false);
    EXPECT_FALSE(f->Novo1->isEnabled());
    QTest::keyClick(f->cxGrid1->view(), Qt::Key_Insert);
    EXPECT_EQ(novos, 0);
    f->B_Novo->setEnabled(true);
    EXPECT_TRUE(f->Novo1->isEnabled());
    QTest::keyClick(f->cxGrid1->view(), Qt::Key_Insert);
    EXPECT_EQ(novos, 1);
}

} // namespace
