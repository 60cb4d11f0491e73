#pragma once
// The record list: a window over one edited query, MainTable (cached updates, update
// statements UPD_MainTable), with new, change, delete, locate, filter, print and close.
// It edits no row itself: a derived list hands MainTable to its record editor (a
// TF_DetailGrid5) and supplies the grid, the SQL and the update statements:
//
//     class TF_Historicos : public TF_EntryGrid5 {
//         void FormCreate() override { TF_EntryGrid5::FormCreate(); ... editor = Form::create<...>(this); }
//         void B_NovoClick() override { editor->NovoRegistro(MainTable); B_Localiza->click(); }
//         void B_AlteraClick() override { TF_EntryGrid5::B_AlteraClick(); editor->AlteraRegistro(MainTable);
//         } void B_ExcluiClick() override { TF_EntryGrid5::B_ExcluiClick();
//         editor->ExcluiRegistro(MainTable); } void B_LocalizaClick() override {
//         TF_EntryGrid5::B_LocalizaClick(); MainTable->close(); MainTable->open(); }
//     };
//
// The buttons follow the user's rights (OBRIX.PKG_OBRIX) and whether MainTable has a row;
// the menu items follow their buttons.
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

#include "framework/basewindows_common.h"
#include "platform/db/query.h"
#include "platform/db/updatesql.h"
#include "platform/ui/controls.h"
#include "platform/ui/datasource.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/menus.h"
#include "platform/ui/translation.h"

// What the filter cycle of the list uses of the criteria dialog (TF_FiltroGlobal2): the
// dialog's unit implements it and installs TF_EntryGrid5::CriaFiltroGlobal2.
class IFiltroGlobal2 {
public:
    virtual ~IFiltroGlobal2() = default;
    // The dialog's criteria rows (Q_Criterio).
    virtual platform::db::Query& Criterios() = 0;
    // Shows the dialog over MTable; on OK writes the filter into MTable's SQL and reopens it.
    virtual void Filtro(platform::db::Query& MTable) = 0;
    // True when the last Filtro applied a filter (the dialog's OK).
    virtual bool FiltroAplicado() const = 0;
    // Releases the dialog (deferred free).
    virtual void Libera() = 0;
};

// Where the columns of the printed listing come from.
enum class FonteListagem { Grid, cxGridTV, cxGridBandTV };

class TF_EntryGrid5 : public platform::ui::Form {
    Q_OBJECT

public:
    explicit TF_EntryGrid5(QWidget* owner = nullptr, std::string_view name = "F_EntryGrid5");
    ~TF_EntryGrid5() override;

    // Toolbar frame.
    platform::ui::Panel* Panel_ToolBar;
    platform::ui::Panel* Panel_TopToolBar;
    platform::ui::ToolBar* ToolBar1;
    platform::ui::Bevel* Bevel_Panel;
    platform::ui::Panel* Panel_Separator_1;

    platform::ui::SpeedButton* B_Novo;
    platform::ui::SpeedButton* B_Altera;
    platform::ui::SpeedButton* B_Exclui;
    platform::ui::SpeedButton* B_Localiza;
    platform::ui::SpeedButton* B_Pesquisa_Principal;
    platform::ui::SpeedButton* B_Filtro;
    platform::ui::SpeedButton* B_Print;
    platform::ui::SpeedButton* B_Sair;

    platform::ui::PopupMenu* PopupMenu1;
    platform::ui::MenuItem* Novo1;
    platform::ui::MenuItem* Altera1;
    platform::ui::MenuItem* Exclui1;
    platform::ui::MenuItem* Filtro1;
    platform::ui::MenuItem* Imprime1;
    platform::ui::MenuItem* Sair1;

    // The edited query (database "Data_Base", cached updates, update object UPD_MainTable).
    platform::db::Query* MainTable;
    platform::ui::DataSource* DS_MainTable;
    platform::db::UpdateSql* UPD_MainTable;
    // The stored filter criteria of the window (in memory only).
    platform::db::Query* Q_Criterio_Filtro2;
    platform::db::UpdateSql* Upd_Criterio;
    platform::ui::Translation* siLang_F_EntryGrid5;

    // The criteria dialog while a filter runs.
    IFiltroGlobal2* F_FiltroGlobal2 = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // The grid whose columns the listing prints (set by the derived window), or null.
    platform::ui::DBGrid* Grid = nullptr;
    platform::ui::DBGrid* cxGridTV = nullptr;
    platform::ui::DBGrid* cxGridBandTV = nullptr;

    // Creates the criteria dialog owned by the list (installed by the dialog's unit).
    static inline std::function<IFiltroGlobal2*(TF_EntryGrid5& owner)> CriaFiltroGlobal2;
    // Builds, previews and frees the printed listing of a grid under the given title
    // (installed by the listing's unit).
    static inline std::function<void(TF_EntryGrid5& owner, FonteListagem fonte, platform::ui::DBGrid& grade,
                                     const std::string& titulo)>
        ImprimeListagem;

    // Sets the buttons and menu items from the rights and from whether MainTable has a row.
    void Ativa_Desativa_Botoes();
    // Reads the rights of this window's routine again (its class name) and refuses the
    // action when it is denied: a warning, then a silent stop. Every path to B_Novo and
    // B_Exclui (button, menu, shortcut, a derived window's own call) passes here first.
    void VerificaDireito(basewindows::Acao acao);
    // Sets the routine of the rights lookup to this window's (also when it becomes active
    // again after another window).
    void FormActivate() override;

    // Switches the audit log on for the library.
    void FormCreate() override;
    // Opens the criteria, reads the rights, opens MainTable, sets the buttons.
    void FormShow() override;
    // Forgets the stored criteria.
    void FormClose(platform::ui::CloseAction& Action) override;
    // Closes MainTable.
    void FormDestroy() override;
    // Enter moves on (a memo too); in a data-aware grid to the next column.
    void FormKeyPress(char16_t& Key) override;

    // B_Novo has no base behaviour; a derived list overrides it.
    virtual void B_NovoClick() {}
    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    // Clears the active control so that a control being edited writes its value.
    virtual void B_LocalizaClick();
    virtual void B_FiltroClick();
    virtual void B_PrintClick();
    virtual void B_SairClick();
    virtual void Novo1Click();
    virtual void Altera1Click();
    virtual void Exclui1Click();
    virtual void Filtro1Click();
    virtual void Imprime1Click();
    virtual void Sair1Click();
    virtual void MainTableAfterOpen(platform::db::Query& DataSet);
    virtual void MainTableAfterPost(platform::db::Query& DataSet);
    virtual void MainTableAfterDelete(platform::db::Query& DataSet);

    // Re-sorts the query of the column's grid by the column's field.
    virtual void CliqueTitulo(platform::ui::GridColumn& Column);
    // Re-sorts by the focused column of the window's grid view named as pGrid, toggling
    // between ascending and descending.
    virtual void CliqueTituloCxGrid(platform::ui::DBGrid* pGrid, platform::ui::GridColumn* Column);

private:
    void CopiaCriterios(platform::db::Query& destino, platform::db::Query& origem);
    std::unique_ptr<platform::db::Query> mainTable_, criterio_;
    std::unique_ptr<platform::db::UpdateSql> updMainTable_, updCriterio_;
    QPointer<platform::ui::DataSource> dsMainTable_;
};
