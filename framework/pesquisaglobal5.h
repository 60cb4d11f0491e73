#pragma once
// The general lookup dialog: a caller hands it a SELECT statement and gets back the value
// of one column of the row the user chose (Null when cancelled). The user narrows the rows
// with the search bar (column, operator, text, letter case), sorts by clicking a column
// title and confirms with OK, Enter or a double click. One instance, F_PesquisaGlobal5,
// lives from load to LibExit and serves every lookup.
//
//   Variant codigo = F_PesquisaGlobal5->Open("SELECT CODIGO, DESCRICAO FROM OBRIX_FIS.X", 1, 2, 3,
//   pgWordSearch);
//
// The search text is always bound as a parameter of the statement, never written into it, and
// so are the values a caller's statement takes (the overload with `Valores`).
#include <string>

#include "framework/pesquisa_comum.h"

class TF_PesquisaGlobal5 : public TF_PesquisaColunas {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5(QWidget* owner = nullptr);

    // Shows the rows of "SELECT * FROM (SQL)" and returns column `ResultField` (from 1) of
    // the chosen row, or Null when cancelled. `DefaultField` and `DefaultOperator` (from
    // 1) preselect the search column and operator; `OrderField` orders the rows.
    platform::Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                           pgStyle Style, const std::string& OrderField = {});
    // The same over a statement with parameters of its own, bound to `Valores` by name.
    platform::Variant Open(const std::string& SQL, const platform::db::Params& Valores, int ResultField,
                           int DefaultField, int DefaultOperator, pgStyle Style,
                           const std::string& OrderField = {});

    platform::ui::SpeedButton* B_Localiza;
    platform::ui::DBGrid* DBGrid1;
    // PopupMenu1 (grid): OK, Localizar, Cancela; PopupMenu2 (search field): Localizar.
    platform::ui::MenuItem* Localizar1;
    platform::ui::MenuItem* Localizar2;

    void FormShow() override;
    void B_LocalizaClick();
    void DBGrid1DblClick();
    void DBGrid1TitleClick(platform::ui::GridColumn& coluna);
    void Word_SearchChange();
    void Localizar2Click();

protected:
    // Opens the query; the ROWID column, when there is one, stays hidden.
    void abreQuery() override;
    void barraPreparada(bool comBusca) override;
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
