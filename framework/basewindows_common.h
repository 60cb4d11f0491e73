#pragma once
// What the base windows share: the toolbar frame at the top of every window, the flat
// toolbar buttons, the reading of the user's rights, the re-sorting of a query by a
// column behind the marker lines, and the print dialog component of the query window.
#include <QObject>

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/db/query.h"
#include "platform/db/updatesql.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

namespace basewindows {

// The marker lines of a filterable or sortable query.
inline constexpr std::string_view kMarcaWhere = "/* Clausula WHERE */";
inline constexpr std::string_view kMarcaOrderBy = "/* Clausula ORDER BY */";

// The top frame of a window: a white panel 37 pixels high holding a 5-pixel white strip,
// the tool bar (buttons 70 x 26) and a bevel drawn as the bottom line, then a 1-pixel
// spacer panel.
struct BarraFerramentas {
    platform::ui::Panel* Panel_ToolBar = nullptr;
    platform::ui::Panel* Panel_TopToolBar = nullptr;
    platform::ui::ToolBar* ToolBar1 = nullptr;
    platform::ui::Bevel* Bevel_Panel = nullptr;
    platform::ui::Panel* Panel_Separator_1 = nullptr;
};
BarraFerramentas CriaBarraFerramentas(platform::ui::Form* form);
// Builds the top frame of `janela` and keeps its parts in the window's members of the
// same names.
template <class Janela> void MontaBarraFerramentas(Janela& janela) {
    const BarraFerramentas barra = CriaBarraFerramentas(&janela);
    janela.Panel_ToolBar = barra.Panel_ToolBar;
    janela.Panel_TopToolBar = barra.Panel_TopToolBar;
    janela.ToolBar1 = barra.ToolBar1;
    janela.Bevel_Panel = barra.Bevel_Panel;
    janela.Panel_Separator_1 = barra.Panel_Separator_1;
}

// A flat toolbar button 65 x 26: bold navy 8-point caption with its accelerator, a hint.
platform::ui::SpeedButton* CriaBotao(platform::ui::ToolBar* barra, std::string_view nome,
                                     std::string_view caption, std::string_view hint, bool visivel = true);
// A divider in the tool bar.
void CriaDivisor(platform::ui::ToolBar* barra, std::string_view nome = {});

// The user's rights for the current window context, from OBRIX.PKG_OBRIX on the
// database "Data_Base": true when the action is forbidden (the function answered 1).
struct Direitos {
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
};
Direitos CarregaDireitos();

// The actions a right governs.
enum class Acao { Inclusao, Alteracao, Exclusao };
inline bool Negado(const Direitos& d, Acao a) {
    return a == Acao::Inclusao ? d.NO_Insert : a == Acao::Alteracao ? d.NO_Update : d.NO_Delete;
}

// The routine a window answers for in the rights lookup: the class name of the window the user
// opened ("TF_ApuracaoIcmsIPI"), the outermost of its owner chain, so that an editor and the
// lists and editors it opens answer for it too.
std::string RotinaDe(const QObject& janela);
// Names the routine whose rights CarregaDireitos reads on "Data_Base" from now on (empty: the
// user's general rights, the row '*'), through OBRIX.PKG_OBRIX.SET_ROTINA.
void DefineRotina(std::string_view rotina);
// The rights of a window: its routine set, then read (every check of a window reads them so,
// whatever window set the routine before).
Direitos DireitosDe(const QObject& janela);

// The warning of a denied right ("Usuário sem permissão para incluir registros."): Portuguese,
// Spanish, English.
const std::array<std::string, 3>& TextosSemPermissao(Acao acao);
// Refuses a denied action: the warning in the active language, then a silent stop.
[[noreturn]] void RecusaDireito(Acao acao);
// The rights of `janela` (DireitosDe) decide every action on `lista`, a list inside the window
// that the user edits in a grid or through the window's own buttons: a new row needs the insert
// right (when it starts and when it is saved), a change the update right, a deletion the delete
// right and then the user's yes to `pergunta`. The checks run before the query's own handlers,
// which are kept.
void VerificaDireitosDaLista(platform::db::Query& lista, const QObject& janela,
                             std::string pergunta = "Deseja excluir registro?");

// Re-sorts `query` by `campo`: deletes the last ORDER BY marker line (when it is not the
// first line) and everything after it, appends the WHERE marker when none was found
// (or, with `whereSoQuandoAusente`, only when the whole text holds no WHERE marker), then
// the ORDER BY marker and "ORDER BY " + the quoted field name + `sufixo`, and reopens
// the query under the hourglass. The parameters keep their values.
void OrdenaPorCampo(platform::db::Query& query, std::string_view campo, bool whereSoQuandoAusente,
                    std::string_view sufixo = {});

// A name as a quoted identifier ("A""B" for A"B).
std::string NomeEntreAspas(std::string_view nome);

// The criteria query of a filter window, named `nome` on "Data_Base": its rows open empty
// (one column per part of a criterion), are edited in cached updates and written nowhere (its
// update object, returned, holds statements that do nothing).
std::unique_ptr<platform::db::UpdateSql> PreparaCriterios(platform::db::Query& query, std::string_view nome);

// The print dialog component (choice of printer and copies through the dialog service).
class TPrintDialog : public QObject {
    Q_OBJECT
public:
    TPrintDialog(QObject* owner, std::string_view name);
    platform::ui::PrintRequest options;
    // True when the user confirmed.
    bool Execute();
};

// The data-aware input controls and grids of a window, and how each one is frozen by a
// read-only view.
enum class Congelamento {
    Nenhum,         // not an input control
    Desabilita,     // buttons, menu items and inputs without a read-only mode are disabled
    SomenteLeitura, // grids and editable controls are made read-only
};
Congelamento ModoCongelamento(const QObject* componente);
bool SomenteLeitura(const QObject* componente);
void DefineSomenteLeitura(QObject* componente, bool valor);
bool Habilitado(const QObject* componente);
void DefineHabilitado(QObject* componente, bool valor);

} // namespace basewindows
