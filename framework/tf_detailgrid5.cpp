#include "framework/tf_detailgrid5.h"

#include <algorithm>
#include <optional>

#include "framework/basewindows_common.h"
#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/ui/application.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;
using platform::db::DataSetState;
using platform::db::Query;

namespace {

bool Editando(const Query* q) {
    return q && (q->state() == DataSetState::Edit || q->state() == DataSetState::Insert);
}

// Shows `janela` modally and runs `depois` once it closes, whether normally or by an exception.
template <class Depois> void ModalEDepois(Form& janela, Depois&& depois) {
    try {
        janela.showModal();
    } catch (...) {
        depois();
        throw;
    }
    depois();
}

} // namespace

TF_DetailGrid5::TF_DetailGrid5(QWidget* owner, std::string_view name) : Form(owner, name) {
    basewindows::MontaBarraFerramentas(*this);

    basewindows::CriaDivisor(ToolBar1, "ToolButton1");
    B_Novo = basewindows::CriaBotao(ToolBar1, "B_Novo", "&Novo", "Gravar e inserir um registro");
    B_Grava = basewindows::CriaBotao(ToolBar1, "B_Grava", "&Grava", "Gravar e fechar a tela");
    basewindows::CriaDivisor(ToolBar1, "ToolButton2");
    B_Sair = basewindows::CriaBotao(ToolBar1, "B_Sair", "&Sair", "Fechar a janela");
    B_Novo->onClick = [this] { B_NovoClick(); };
    B_Grava->onClick = [this] { B_GravaClick(); };
    B_Sair->onClick = [this] { B_SairClick(); };

    PopupMenu1 = new PopupMenu(this, "PopupMenu1");
    Novo1 = PopupMenu1->add("Novo1", "&Novo", "Ins");
    Grava1 = PopupMenu1->add("Grava1", "&Grava", "Ctrl+S");
    PopupMenu1->addSeparator("N1");
    Sair1 = PopupMenu1->add("Sair1", "&Sair", "Esc");
    Novo1->onClick = [this] { Novo1Click(); };
    Grava1->onClick = [this] { Grava1Click(); };
    Sair1->onClick = [this] { Sair1Click(); };
    PopupMenu1->attachTo(this);

    // No shortcut owner: "Enter" of Modifica1 must not take the window's Enter key.
    PopupMenu2 = new PopupMenu(nullptr, "PopupMenu2");
    PopupMenu2->setParent(this, PopupMenu2->windowFlags());
    Adiciona1 = PopupMenu2->add("Adiciona1", "&Adiciona", "Ins");
    Modifica1 = PopupMenu2->add("Modifica1", "&Modifica", "Enter");
    Exclui1 = PopupMenu2->add("Exclui1", "&Exclui", "Ctrl+Del");

    siLang_F_DetailGrid5 = new Translation(this, "siLang_F_DetailGrid5");
    siLang_F_DetailGrid5->addString("IDS_0", "Deseja excluir registro?", "Desea borrar el registro?",
                                    "Do you delete record?");
    siLang_F_DetailGrid5->addString("IDS_1", "Dados alterados. Deseja gravar o registro?",
                                    "Desea gravar el registro?", "Do you save record?");
    for (const auto& [ids, acao] :
         {std::pair{"IDS_2", basewindows::Acao::Inclusao}, std::pair{"IDS_3", basewindows::Acao::Alteracao},
          std::pair{"IDS_4", basewindows::Acao::Exclusao}}) {
        const auto& t = basewindows::TextosSemPermissao(acao);
        siLang_F_DetailGrid5->addString(ids, t[0], t[1], t[2]);
    }

    setBorderStyle(BorderStyle::Single);
    setBorderIcons({true, true, false});
    setKeyPreview(true);
    setPosition(FormPosition::ScreenCenter);

    OnCommit = [](bool) {};
    OnCancel = [] {};
    // The read-only view is in place before anything of the window can be reached.
    connect(this, &Form::modalShown, this, [this] {
        if (SaveObjectsNow) dispatch(this, [this] { ConstroiVisaoSomenteLeitura(); });
    });
}

namespace {

// A transaction of the window's own, unless the caller already holds one.
std::optional<platform::db::Transaction> transacaoPropria(platform::db::Connection& conexao) {
    std::optional<platform::db::Transaction> t;
    if (!conexao.inTransaction()) t.emplace(conexao);
    return t;
}

} // namespace

// ---- rights ----

void TF_DetailGrid5::CarregaDireitos() {
    // Under the routine of the window the user opened, whatever window set one last.
    const auto d = basewindows::DireitosDe(*this);
    NO_Insert = d.NO_Insert;
    NO_Update = d.NO_Update;
    NO_Delete = d.NO_Delete;
}

void TF_DetailGrid5::VerificaDireito(basewindows::Acao acao) {
    CarregaDireitos();
    if (!basewindows::Negado({NO_Insert, NO_Update, NO_Delete}, acao)) return;
    Recusa(acao == basewindows::Acao::Inclusao    ? "IDS_2"
           : acao == basewindows::Acao::Alteracao ? "IDS_3"
                                                  : "IDS_4");
}

void TF_DetailGrid5::Recusa(const char* ids) {
    messageDlg(siLang_F_DetailGrid5->getText(ids), MsgKind::Warning, Buttons::Ok);
    platform::abortSilently();
}

// ---- entry points ----

void TF_DetailGrid5::depoisDoModal() {
    if (Editando(MainTable)) MainTable->cancel();
}

void TF_DetailGrid5::NovoRegistro(Query* MTable) {
    MainTable = MTable;
    CarregaDireitos();
    RestauraObjetos();
    SavedObjectsCount = 0;
    SaveObjectsNow = false;
    if (NO_Insert) Recusa("IDS_2");
    Novo();
    ModalEDepois(*this, [this] { depoisDoModal(); });
}

void TF_DetailGrid5::AlteraRegistro(Query* MTable) {
    MainTable = MTable;
    CarregaDireitos();
    if (!onShow) onShow = SavedObjects[0].OnShow;
    SaveObjectsNow = NO_Update;
    Altera();
    ModalEDepois(*this, [this] { depoisDoModal(); });
}

ModalResult TF_DetailGrid5::ExcluiRegistro(Query* MTable, bool Pergunta, ModalResult Retorno) {
    MainTable = MTable;
    // An editor created only for the deletion reads the rights here as well.
    CarregaDireitos();
    if (NO_Delete) Recusa("IDS_4");
    if (Pergunta)
        Retorno = messageDlg(siLang_F_DetailGrid5->getText("IDS_0"), MsgKind::Confirmation, Buttons::YesNo);
    if (Retorno != mrYes) return Retorno;
    // One transaction for the delete and the window's commit hook, rolled back on any error;
    // inside a caller's transaction the commit stays the caller's.
    auto transacao = transacaoPropria(MainTable->connection());
    try {
        MainTable->deleteRecord();
        if (MainTable->cachedUpdates()) MainTable->applyUpdates();
        OnCommit(true);
        if (transacao) transacao->commit();
    } catch (...) {
        transacao.reset();
        Cancela();
        throw;
    }
    if (MainTable->cachedUpdates()) MainTable->commitUpdates();
    return Retorno;
}

void TF_DetailGrid5::ConsultaRegistro(Query* MTable) {
    MainTable = MTable;
    const bool grava = basewindows::Habilitado(Grava1);
    const bool novo = basewindows::Habilitado(Novo1);
    B_Grava->setEnabled(false);
    B_Novo->setEnabled(false);
    Grava1->setEnabled(false);
    Novo1->setEnabled(false);
    const auto devolve = [&] {
        B_Grava->setEnabled(grava);
        Grava1->setEnabled(grava);
        B_Novo->setEnabled(novo);
        Novo1->setEnabled(novo);
    };
    ModalEDepois(*this, devolve);
}

// ---- routines ----

void TF_DetailGrid5::Novo() {
    MainTable->insert();
}

void TF_DetailGrid5::Altera() {
    MainTable->edit();
}

void TF_DetailGrid5::Grava() {
    if (MainTable->state() == DataSetState::Insert && NO_Insert) Recusa("IDS_2");
    if (MainTable->state() == DataSetState::Edit && NO_Update) Recusa("IDS_3");
    auto transacao = transacaoPropria(MainTable->connection());
    try {
        if (Editando(MainTable)) MainTable->post();
        if (MainTable->cachedUpdates()) MainTable->applyUpdates();
        OnCommit(false);
        if (transacao) transacao->commit();
    } catch (...) {
        transacao.reset(); // rolled back
        // The row goes back to edit state with its changes; the updates stay pending.
        if (MainTable->state() == DataSetState::Browse && !MainTable->isEmpty()) {
            try {
                MainTable->edit();
            } catch (...) {
            }
        }
        throw;
    }
    if (MainTable->cachedUpdates()) MainTable->commitUpdates();
}

void TF_DetailGrid5::Cancela() {
    if (Editando(MainTable)) MainTable->cancel();
    if (MainTable->cachedUpdates()) MainTable->cancelUpdates();
}

void TF_DetailGrid5::ExecutaOnExit() {
    QWidget* ativo = activeControl();
    auto* edit = qobject_cast<DBEdit*>(ativo);
    Event saida;
    if (edit) {
        saida = edit->onExit;
        edit->onExit = nullptr;
    }
    QPointer<QWidget> controle = ativo;
    const auto devolve = [&] {
        if (edit && controle) edit->onExit = saida;
        if (controle && canFocus(controle)) setActiveControl(controle);
    };
    try {
        // The edit writes its text into its field, without its exit handler.
        setActiveControl(nullptr);
        if (saida) saida();
    } catch (...) {
        try {
            devolve();
        } catch (...) {
        }
        throw;
    }
    devolve();
}

void TF_DetailGrid5::LigaPopupMenu2(QWidget* controle) {
    if (!controle) return;
    PopupMenu2->attachTo(controle);
    for (MenuItem* item : PopupMenu2->items()) {
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        controle->addAction(item);
    }
}

// ---- read-only view ----

void TF_DetailGrid5::ConstroiVisaoSomenteLeitura() {
    if (!SaveObjectsNow) return;
    SaveObjectsNow = false;
    raise();
    activateWindow();
    // Slot 0: the form's own show handler, detached while the view lasts.
    if (onShow) SavedObjects[0].OnShow = onShow;
    SavedObjects[0].SavedObject = this;
    SavedObjects[0].SavedClass = metaObject()->className();
    onShow = nullptr;
    // A view built again before the states were given back keeps the states recorded
    // first (those from before any view).
    const int jaGravados = std::max(SavedObjectsCount, 1);
    SavedObjectsCount = jaGravados;
    const auto gravado = [&](QObject* c) {
        for (int i = 1; i < jaGravados; ++i)
            if (SavedObjects[static_cast<std::size_t>(i)].SavedObject == c) return true;
        return false;
    };
    for (QObject* c : components()) {
        if (c == B_Sair || c == Sair1) continue;
        const auto modo = basewindows::ModoCongelamento(c);
        if (modo == basewindows::Congelamento::Nenhum) continue;
        if (!gravado(c) && SavedObjectsCount < kSavedObjectsMax) {
            TSavedObject& s = SavedObjects[static_cast<std::size_t>(SavedObjectsCount++)];
            s = TSavedObject{};
            s.SavedObject = c;
            s.SavedClass = c->metaObject()->className();
            s.Enabled = basewindows::Habilitado(c);
            s.ReadOnly = basewindows::SomenteLeitura(c);
        }
        if (modo == basewindows::Congelamento::Desabilita)
            basewindows::DefineHabilitado(c, false);
        else
            basewindows::DefineSomenteLeitura(c, true);
    }
}

void TF_DetailGrid5::RestauraObjetos() {
    for (int i = 0; i < SavedObjectsCount; ++i) {
        TSavedObject& s = SavedObjects[static_cast<std::size_t>(i)];
        if (i == 0) {
            if (s.OnShow) onShow = s.OnShow;
            continue;
        }
        QObject* c = s.SavedObject;
        if (!c) continue;
        switch (basewindows::ModoCongelamento(c)) {
        case basewindows::Congelamento::Desabilita:
            basewindows::DefineHabilitado(c, s.Enabled);
            break;
        case basewindows::Congelamento::SomenteLeitura:
            basewindows::DefineSomenteLeitura(c, s.ReadOnly);
            break;
        case basewindows::Congelamento::Nenhum:
            break;
        }
    }
}

// ---- handlers ----

void TF_DetailGrid5::FormCreate() {
    OnCommit = [](bool) {};
    OnCancel = [] {};
    FirstTabField = activeControl();
}

void TF_DetailGrid5::FormShow() {
    if (FirstTabField && canFocus(FirstTabField)) setActiveControl(FirstTabField);
}

void TF_DetailGrid5::FormActivate() {
    if (SaveObjectsNow) ConstroiVisaoSomenteLeitura();
}

void TF_DetailGrid5::FormClose(CloseAction& Action) {
    if (!MainTable || NO_Update) return;
    if (Editando(MainTable)) ExecutaOnExit();
    if (!MainTable->cachedUpdates()) return;
    if (!MainTable->updatesPending() && !RegistroAlterado(MainTable)) return;
    switch (messageDlg(siLang_F_DetailGrid5->getText("IDS_1"), MsgKind::Confirmation, Buttons::YesNoCancel)) {
    case mrYes:
        Grava();
        break; // an error keeps the window open
    case mrNo:
        Cancela();
        break;
    default:
        Action = CloseAction::None;
        break;
    }
}

void TF_DetailGrid5::FormKeyPress(char16_t& Key) {
    navigateOnEnter(Key, true);
}

void TF_DetailGrid5::B_NovoClick() {
    // "Gravar e inserir": without the insert right nothing is saved either.
    if (NO_Insert) Recusa("IDS_2");
    ExecutaOnExit();
    Grava();
    Novo();
    if (onShow) onShow();
}

void TF_DetailGrid5::B_GravaClick() {
    ExecutaOnExit();
    Grava();
    close();
}

void TF_DetailGrid5::B_SairClick() {
    close();
}
void TF_DetailGrid5::Novo1Click() {
    B_Novo->click();
}
void TF_DetailGrid5::Grava1Click() {
    B_Grava->click();
}
void TF_DetailGrid5::Sair1Click() {
    B_Sair->click();
}

void TF_DetailGrid5::CliqueTitulo(GridColumn& Column) {
    Query* q = Column.grid() ? Column.grid()->dataSet() : nullptr;
    if (!q) return;
    basewindows::OrdenaPorCampo(*q, Column.fieldName(), false);
}
