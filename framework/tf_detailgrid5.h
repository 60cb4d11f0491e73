#pragma once
// The record editor: a modal window that edits the current row of a query owned by
// another window (a list's MainTable, or a detail query). Entry points NovoRegistro,
// AlteraRegistro, ExcluiRegistro and ConsultaRegistro; Grava posts the row and applies
// the query's cached updates in one transaction; the close asks about unsaved changes; a
// user without the update right gets a read-only view. The rights are checked where the
// action happens: a new row needs the insert right, saving a change the update right and
// a deletion the delete right, however the action was reached.
//
// A derived editor builds its controls bound to the caller's data source, sets
// FirstTabField, and extends the handlers by calling the base first:
//
//     void FormShow() override { TF_DetailGrid5::FormShow(); ... }
#include <array>
#include <functional>
#include <string>

#include <QPointer>

#include "framework/basewindows_common.h"
#include "platform/db/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/menus.h"
#include "platform/ui/translation.h"

// The state of one control recorded by the read-only view.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    std::string SavedClass;
    bool Enabled = false;
    bool ReadOnly = false;
    platform::ui::Event OnShow; // slot 0: the form's own show handler
    platform::ui::Event OnEnter, OnExit;
    platform::ui::KeyEvent OnKeyDown;
};

class TF_DetailGrid5 : public platform::ui::Form {
    Q_OBJECT

public:
    explicit TF_DetailGrid5(QWidget* owner = nullptr, std::string_view name = "F_DetailGrid5");

    // Toolbar frame.
    platform::ui::Panel* Panel_ToolBar;
    platform::ui::Panel* Panel_TopToolBar;
    platform::ui::ToolBar* ToolBar1;
    platform::ui::Bevel* Bevel_Panel;
    platform::ui::Panel* Panel_Separator_1;

    platform::ui::SpeedButton* B_Novo;
    platform::ui::SpeedButton* B_Grava;
    platform::ui::SpeedButton* B_Sair;
    platform::ui::PopupMenu* PopupMenu1;
    platform::ui::MenuItem* Novo1;
    platform::ui::MenuItem* Grava1;
    platform::ui::MenuItem* Sair1;
    // For a sub-grid of a derived editor; its shortcuts act only inside the control it is
    // attached to (LigaPopupMenu2).
    platform::ui::PopupMenu* PopupMenu2;
    platform::ui::MenuItem* Adiciona1;
    platform::ui::MenuItem* Modifica1;
    platform::ui::MenuItem* Exclui1;
    platform::ui::Translation* siLang_F_DetailGrid5;

    // The caller's query being edited; set by each entry point.
    platform::db::Query* MainTable = nullptr;
    // The control that gets the focus when the window shows.
    QWidget* FirstTabField = nullptr;
    // Runs inside the save (false) and delete (true) transactions.
    std::function<void(bool Excluindo)> OnCommit;
    std::function<void()> OnCancel;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    bool SaveObjectsNow = false;
    static constexpr int kSavedObjectsMax = 513;
    std::array<TSavedObject, kSavedObjectsMax> SavedObjects;
    int SavedObjectsCount = 0;

    // Entry points (MTable: the caller's query).
    void NovoRegistro(platform::db::Query* MTable);
    void AlteraRegistro(platform::db::Query* MTable);
    // Deletes the current row after the question (when Pergunta) or when Retorno is Yes;
    // returns the answer that decided.
    platform::ui::ModalResult ExcluiRegistro(platform::db::Query* MTable, bool Pergunta = true,
                                             platform::ui::ModalResult Retorno = platform::ui::mrYes);
    void ConsultaRegistro(platform::db::Query* MTable);

    // Routines for derived editors.
    void Novo();
    void Altera();
    void Grava();
    void Cancela();
    void ExecutaOnExit();
    // Reads the rights again and refuses the action when it is denied: a warning, then a
    // silent stop. For the actions of a derived editor's own lists and links.
    void VerificaDireito(basewindows::Acao acao);
    // Attaches PopupMenu2 to a sub-grid: its menu opens there and its shortcuts work while
    // the focus is inside it.
    void LigaPopupMenu2(QWidget* controle);

    void FormCreate() override;
    void FormShow() override;
    void FormActivate() override;
    void FormClose(platform::ui::CloseAction& Action) override;
    void FormKeyPress(char16_t& Key) override;
    virtual void B_NovoClick();
    virtual void B_GravaClick();
    virtual void B_SairClick();
    virtual void Novo1Click();
    virtual void Grava1Click();
    virtual void Sair1Click();
    virtual void CliqueTitulo(platform::ui::GridColumn& Column);

private:
    void CarregaDireitos();
    void ConstroiVisaoSomenteLeitura();
    void RestauraObjetos();
    [[noreturn]] void Recusa(const char* ids);
    void depoisDoModal();
};
