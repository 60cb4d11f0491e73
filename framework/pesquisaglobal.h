#pragma once
// The older lookup dialog, whose query the caller prepares: the caller fills the
// statement of `Query` (which uses the parameter :WordSearch), `ResultField` and
// `WordSearch`, then calls Open. The search pattern built from the typed text (contains,
// starts with, ends with) is bound to :WordSearch. One instance, F_PesquisaGlobal, lives
// from load to LibExit.
#include <string>
#include <vector>

#include "framework/pesquisa_comum.h"

class TF_PesquisaGlobal : public TF_PesquisaComum {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal(QWidget* owner = nullptr);

    // Shows the dialog over the prepared query; column `ResultField` (from 1) of the chosen
    // row, or Null when cancelled. Every column of the chosen row stays for GetResults.
    platform::Variant Open();
    // Column `index` (from 1) of the row chosen by the last OK; Null when there is none.
    platform::Variant GetResults(int index) const;

    // Filled by the caller before Open.
    int ResultField = 1;
    bool WordSearch = false;

    platform::ui::Label* Label1;
    platform::ui::RadioButton* RadioButton1; // "Conteúdo"
    platform::ui::RadioButton* RadioButton2; // "Iniciado por"
    platform::ui::RadioButton* RadioButton3; // "Finalizado por"
    platform::ui::SpeedButton* B_Pesquisa;
    platform::ui::DBGrid* DBGrid1;
    // PopupMenu1 (grid): OK, Pesquisar, Cancela; PopupMenu2 (search field): Localizar.
    platform::ui::MenuItem* Pesquisar1;
    platform::ui::MenuItem* Localizar1;

    void FormShow() override;
    void B_PesquisaClick();
    void DBGrid1DblClick();
    // Sorts by the clicked column: ascending, and descending on a second click.
    void DBGrid1TitleClick(platform::ui::GridColumn& coluna);
    void Localizar1Click();

    // The search pattern of the typed text for the chosen mode.
    std::string PadraoPesquisa() const;
    // The statement sorted by a column, as a title click rewrites it.
    static std::string OrdenaPorColuna(const std::string& sql, const std::string& campo);

private:
    std::vector<platform::Variant> resultados_;
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;
