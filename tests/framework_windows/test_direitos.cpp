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

// A list opened from inside an editor (the way the assessment's detail window opens the lines of
// a figure): a class of its own, owned by the editor of the list the user opened.
class TF_SubHistoricos : public TF_Historicos {
public:
    using TF_Historicos::TF_Historicos;
};

// The rights decide under the routine of the window the user opened, on every window it opened:
// a list opened from its editor, that list's own editor, and the first editor again once the
// inner list has been shown, activated and closed. Rows of rights that deny under the opened
// window's routine refuse; rows that deny only under the inner list's own class do not.
TEST_F(DireitosTest, AWindowOpenedFromAnotherAnswersForTheRoutineTheUserOpened) {
    struct Janela {
        const char* nome;
        std::function<void(TF_Historicos& lista, TF_SubHistoricos& filha, Acao acao)> percorre;
    };
    const auto acaoNaLista = [](TF_Historicos& l, Acao a) {
        if (a == Acao::Inclui)
            l.B_Novo->click();
        else
            l.B_Exclui->click();
    };
    const auto acaoNoEditor = [](TF_Historicos& l, Acao a) {
        if (a == Acao::Inclui)
            l.F_HistoricoDetalhe->NovoRegistro(l.MainTable);
        else
            l.F_HistoricoDetalhe->ExcluiRegistro(l.MainTable);
    };
    const std::vector<Janela> janelasTabela = {
        {"lista aberta do editor", [&](TF_Historicos&, TF_SubHistoricos& f, Acao a) { acaoNaLista(f, a); }},
        {"editor da lista aberta do editor",
         [&](TF_Historicos&, TF_SubHistoricos& f, Acao a) { acaoNoEditor(f, a); }},
        {"editor da janela aberta, depois de fechada a lista",
         [&](TF_Historicos& l, TF_SubHistoricos& f, Acao a) {
             ativa(&f);
             f.close();
             acaoNoEditor(l, a);
         }},
    };
    struct Negacao {
        const char* rotina;
        bool recusa;
    };
    const Negacao negacoes[] = {{"TF_Historicos", true}, {"TF_SubHistoricos", false}};
    for (const Janela& j : janelasTabela) {
        for (Acao acao : {Acao::Inclui, Acao::Exclui}) {
            for (const Negacao& n : negacoes) {
                SCOPED_TRACE(std::string(j.nome) + " / " + negado(acao) + " negado em " + n.rotina);
                executa("DELETE FROM OBRIX_FIS.HISTORICO_ICMS");
                historico(1, "Um");
                executa("DELETE FROM OBRIX.DIREITO_USUARIO");
                direitosDe("*", 0, 0, 0);
                direitosDe(n.rotina, acao == Acao::Inclui, 0, acao == Acao::Exclui);
                auto* lista = abreLista();
                auto* filha = cria<TF_SubHistoricos>(lista->F_HistoricoDetalhe);
                filha->show();
                ativa(filha);
                EXPECT_EQ(basewindows::RotinaDe(*filha), "TF_Historicos");
                const int antes = contagem();
                if (n.recusa) {
                    dialogs().answer(mrOk, std::string("Usuário sem permissão para ") + negado(acao));
                } else if (acao == Acao::Inclui) {
                    // Allowed: the editor opens for the new row and is left without saving.
                    platform::ui::whenModalShown([](platform::ui::Form& editor) {
                        auto& e = static_cast<TF_DetailGrid5&>(editor);
                        if (e.MainTable) e.MainTable->cancel();
                        editor.close();
                    });
                } else {
                    dialogs().answer(platform::ui::mrYes, "Deseja excluir registro?");
                }
                try {
                    j.percorre(*lista, *filha, acao);
                } catch (const platform::Abort&) {
                }
                platform::ui::application().processMessages();
                const int esperado = !n.recusa && acao == Acao::Exclui ? antes - 1 : antes;
                EXPECT_EQ(contagem(), esperado);
                EXPECT_EQ(dialogs().pending(), 0u);
                dialogs().clearPending();
                platform::ui::clearModalActions();
                for (TF_Historicos* f : {static_cast<TF_Historicos*>(filha), lista})
                    if (f->MainTable->active() && f->MainTable->state() != platform::db::DataSetState::Browse)
                        f->MainTable->cancel();
                lista->free();
            }
        }
    }
}

// A list inside an editor, edited in its grid or through the editor's own buttons: every
// action takes its right, under the window the user opened, and a deletion is asked first.
TEST_F(DireitosTest, AListInsideAnEditorChecksEachActionAndAsksBeforeDeleting) {
    struct Caso {
        const char* nome;
        Acao acao;
        int noInsert, noUpdate, noDelete;
        platform::ui::ModalResult resposta; // to the deletion's question; mrNone: no question
        int linhas;                         // rows in the table afterwards
        const char* descricao;              // of row 1 afterwards
    };
    const Caso casos[] = {
        {"inclui permitido", Acao::Inclui, 0, 0, 0, platform::ui::mrNone, 2, "Um"},
        {"inclui negado", Acao::Inclui, 1, 0, 0, platform::ui::mrNone, 1, "Um"},
        {"altera permitido", Acao::Altera, 0, 0, 0, platform::ui::mrNone, 1, "Mudou"},
        {"altera negado", Acao::Altera, 0, 1, 0, platform::ui::mrNone, 1, "Um"},
        {"exclui, sim", Acao::Exclui, 0, 0, 0, platform::ui::mrYes, 0, ""},
        {"exclui, não", Acao::Exclui, 0, 0, 0, platform::ui::mrNo, 1, "Um"},
        {"exclui negado", Acao::Exclui, 0, 0, 1, platform::ui::mrNone, 1, "Um"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        executa("DELETE FROM OBRIX_FIS.HISTORICO_ICMS");
        historico(1, "Um");
        executa("DELETE FROM OBRIX.DIREITO_USUARIO");
        direitosDe("*", 0, 0, 0);
        direitosDe("TF_Historicos", c.noInsert, c.noUpdate, c.noDelete);
        auto* lista = abreLista();
        // The editor's inner list: its own query, written at once.
        auto* q =
            novaConsulta("SELECT ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO FROM OBRIX_FIS.HISTORICO_ICMS "
                         "ORDER BY ID_HISTORICO_ICMS");
        platform::db::UpdateSql upd(*q);
        upd.insertSql().setText("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, "
                                "ESTORNO) VALUES (:ID_HISTORICO_ICMS, :DESCRICAO, :TIPO, :ESTORNO)");
        upd.modifySql().setText("UPDATE OBRIX_FIS.HISTORICO_ICMS SET DESCRICAO = :DESCRICAO "
                                "WHERE ID_HISTORICO_ICMS = :OLD_ID_HISTORICO_ICMS");
        upd.deleteSql().setText(
            "DELETE FROM OBRIX_FIS.HISTORICO_ICMS WHERE ID_HISTORICO_ICMS = :OLD_ID_HISTORICO_ICMS");
        q->setCachedUpdates(true);
        q->setUpdateObject(&upd);
        q->afterPost = [](platform::db::Query& d) { d.applyUpdates(); };
        q->afterDelete = [](platform::db::Query& d) { d.applyUpdates(); };
        basewindows::VerificaDireitosDaLista(*q, *lista->F_HistoricoDetalhe);
        q->open();
        const bool negado_ = c.noInsert || c.noUpdate || c.noDelete;
        if (negado_) dialogs().answer(mrOk, std::string("Usuário sem permissão para ") + negado(c.acao));
        if (c.resposta != platform::ui::mrNone) dialogs().answer(c.resposta, "Deseja excluir registro?");
        try {
            if (c.acao == Acao::Inclui) {
                q->append();
                q->fieldByName("ID_HISTORICO_ICMS").setAsInteger(2);
                q->fieldByName("DESCRICAO").setAsString("Dois");
                q->fieldByName("TIPO").setAsString("D");
                q->fieldByName("ESTORNO").setAsInteger(0);
                q->post();
            } else if (c.acao == Acao::Altera) {
                q->edit();
                q->fieldByName("DESCRICAO").setAsString("Mudou");
                q->post();
            } else {
                q->deleteRecord();
            }
        } catch (const platform::Abort&) {
        }
        if (q->state() != platform::db::DataSetState::Browse) q->cancel();
        EXPECT_EQ(contagem(), c.linhas);
        EXPECT_EQ(descricao(1), c.descricao);
        EXPECT_EQ(dialogs().pending(), 0u);
        q->close();
        lista->free();
    }
}

} // namespace
