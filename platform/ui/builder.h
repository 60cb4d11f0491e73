#pragma once
// Building a window in code: a component is created under its member's name, written once,
// and the small pieces every window repeats (a bound control, a label, a group box, a
// read-only grid, an export button) are one call each.
//
//     OBX_CREATE(GroupBox4, GroupBox, p, " EFD ")->setBounds(436, 8, 340, 60);   // "GroupBox4"
//     OBX_CREATE(rgpAtividade, DBRadioGroup, GroupBox4);
//     build::bind(rgpAtividade, ds, "ATIVIDADE_PREPONDERANTE", {8, 16, 400, 120});
//     build::label(GroupBox4, "lblPerfil", "Perfil", {8, 18, 60});
//     DBTextPerfil = build::bound<DBEdit>(GroupBox4, "DBTextPerfil", ds, "PERFIL_EFD", {8, 32, 50});
//     cxGridResumo = build::grid(TbsResumo, "cxGridResumo", DsResumo);
//     build::exportButton(TbsResumo, "btnExportar", 4, cxGridResumo, ExportaGridExcel);
//     build::grid(OBX_CREATE(cxGrid3, DBGrid, TbsResumo), DsUF);      // the same under a member
//
// A large window keeps these calls in a file of its own, one function per tab.
#include <functional>
#include <string_view>
#include <utility>

#include "platform/ui/controls.h"
#include "platform/ui/datasource.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grid.h"

namespace platform::ui::build {

// Position and size (height 21, a label's 14, when not given).
struct Rect {
    int left = 0, top = 0, width = 120, height = -1;
};

// A component of type T made as `new T(parent, name, args...)` (the parent of the type T takes:
// a widget, a page control for a tab sheet).
template <class T, class P, class... A> T* make(P&& parent, std::string_view name, A&&... args) {
    return new T(std::forward<P>(parent), name, std::forward<A>(args)...);
}

inline void place(QWidget* w, const Rect& r, int defaultHeight = 21) {
    w->setGeometry(r.left, r.top, r.width, r.height < 0 ? defaultHeight : r.height);
}

// Binds a data-aware control to a field of a data source and places it.
template <class T> T* bind(T* control, DataSource* ds, std::string_view field, const Rect& r) {
    control->setDataSource(ds);
    control->setDataField(field);
    place(control, r);
    return control;
}

// A data-aware control of type T bound to `field` of `ds`.
template <class T>
T* bound(QWidget* parent, std::string_view name, DataSource* ds, std::string_view field, const Rect& r) {
    return bind(make<T>(parent, name), ds, field, r);
}

// A label with its caption (14 pixels high unless given).
Label* label(QWidget* parent, std::string_view name, std::string_view caption, const Rect& r);

// A group box with its caption.
GroupBox* group(QWidget* parent, std::string_view name, std::string_view caption, const Rect& r);

// A data-aware check box with its caption (18 pixels high unless given).
DBCheckBox* checkBox(QWidget* parent, std::string_view name, std::string_view caption, DataSource* ds,
                     std::string_view field, const Rect& r);

// The same on a check box already made (under its member's name, OBX_CREATE).
DBCheckBox* checkBox(DBCheckBox* c, DataSource* ds, std::string_view field, const Rect& r);

// A read-only grid over a data source (placed by its alignment or by the caller).
DBGrid* grid(QWidget* parent, std::string_view name, DataSource* ds);
// The same on a grid already made.
DBGrid* grid(DBGrid* g, DataSource* ds);

// An "Exportar" button at the left of `parent`, `top` pixels down, above the grid it exports:
// a click hands the grid to `exporter` when its data set is open and has rows (or always, with
// `always`).
SpeedButton* exportButton(QWidget* parent, std::string_view name, int top, DBGrid* grid,
                          std::function<void(DBGrid*)> exporter, bool always = false);
// The same on a button already made (its caption becomes "Exportar").
SpeedButton* exportButton(SpeedButton* b, int top, DBGrid* grid, std::function<void(DBGrid*)> exporter,
                          bool always = false);

// Runs `f` whenever `w` changes size (a layout that follows its container).
void onResize(QWidget* w, std::function<void()> f);

// Widens every column of every grid inside `window` that is narrower than its caption.
void fitCaptions(QWidget* window);

} // namespace platform::ui::build

// Creates a component under the name of the member it is kept in: OBX_CREATE(B_Gerar,
// SpeedButton, ToolBar1, "&Gerar") is `B_Gerar = new SpeedButton(ToolBar1, "B_Gerar", "&Gerar")`.
#define OBX_CREATE(member, Type, parent, ...)                                                                \
    (member = ::platform::ui::build::make<Type>((parent), #member __VA_OPT__(, ) __VA_ARGS__))
