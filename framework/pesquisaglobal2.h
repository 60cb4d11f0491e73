#pragma once
// The general lookup dialog without an order column: the rows of "SELECT * FROM (SQL)",
// a search bar (column, operator, text, letter case) and OK/Cancel. One instance,
// F_PesquisaGlobal2, lives from load to LibExit.
#include <memory>
#include <string>

#include "framework/pesquisaglobal5.h"

class TF_PesquisaGlobal2 : public platform::ui::Form {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal2(QWidget* owner = nullptr);
    ~TF_PesquisaGlobal2() override;

    // Column `ResultField` (from 1) of the chosen row, or Null when cancelled.
    platform::Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                           pgStyle Style);

    // The comparison part of the search condition (the value is bound, see pesquisa::predicado).
    std::string Predicado(const std::string& operador, const std::string& valor);

    platform::ui::ToolBar* ToolBar1;
    platform::ui::SpeedButton* B_OK;
    platform::ui::SpeedButton* B_Cancela;
    platform::ui::SpeedButton* B_Tabela;
    platform::ui::Panel* Panel1;
    platform::ui::ComboBox* ComboBox1;
    platform::ui::ComboBox* ComboBox2;
    platform::ui::Edit* Word_Search;
    platform::ui::RadioButton* RadioMaiuscula;
    platform::ui::RadioButton* RadioMinuscula;
    platform::ui::RadioButton* RadioIdentico;
    platform::ui::SpeedButton* B_Pesquisa;
    platform::db::Query* Query;
    platform::ui::DataSource* DataSource1;
    platform::ui::DBGrid* DBGrid1;
    platform::ui::PopupMenu* PopupMenu1;  // grid: OK, Pesquisar, Cancela
    platform::ui::MenuItem* OK1;
    platform::ui::MenuItem* Pesquisar1;
    platform::ui::MenuItem* Cancela1;
    platform::ui::PopupMenu* PopupMenu2;  // search field: Localizar
    platform::ui::MenuItem* Localizar1;

    void FormShow() override;
    void B_OKClick();
    void B_CancelaClick();
    void B_PesquisaClick();
    void DBGrid1DblClick();
    void DBGrid1TitleClick(platform::ui::GridColumn& coluna);
    void Localizar1Click();

private:
    void abreQuery();
    std::unique_ptr<platform::db::Query> query_;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
