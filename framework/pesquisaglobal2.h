#pragma once
// The general lookup dialog without an order column: the rows of "SELECT * FROM (SQL)",
// a search bar (column, operator, text, letter case) and OK/Cancel. One instance,
// F_PesquisaGlobal2, lives from load to LibExit.
#include <string>

#include "framework/pesquisaglobal5.h"

class TF_PesquisaGlobal2 : public TF_PesquisaColunas {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal2(QWidget* owner = nullptr);

    // Column `ResultField` (from 1) of the chosen row, or Null when cancelled.
    platform::Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                           pgStyle Style);

    platform::ui::SpeedButton* B_Pesquisa;
    platform::ui::DBGrid* DBGrid1;
    // PopupMenu1 (grid): OK, Pesquisar, Cancela; PopupMenu2 (search field): Localizar.
    platform::ui::MenuItem* Pesquisar1;
    platform::ui::MenuItem* Localizar1;

    void FormShow() override;
    void B_PesquisaClick();
    void DBGrid1DblClick();
    void DBGrid1TitleClick(platform::ui::GridColumn& coluna);
    void Localizar1Click();
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
