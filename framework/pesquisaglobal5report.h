#pragma once
// The lookup dialog with multiple selection and an active/inactive filter. The caller
// fills `parametrosPesquisa` and calls Open, which returns the chosen keys as texts:
// the ticked rows' keys with multiple selection, else the key of the chosen row; nothing
// when the user cancels. One instance, F_PesquisaGlobal5Report, lives until unload.
//
// With multiple selection the statement's first column is SEL ("1" ticked, "0" not).
// When `nomeCampoAtivo` is empty and the statement mentions ATIVO, the column ATIVO is
// the active flag (1 active); the check boxes "Ativos" and "Inativos" filter on it.
#include <memory>
#include <string>
#include <vector>

#include "framework/pesquisaglobal5.h"

struct TParametrosPesquisa {
    std::string Sql;
    platform::Variant ResultField = 1;
    platform::Variant DefaultField = 2;
    platform::Variant DefaultOperator = 3;
    std::string nomeCampoAtivo; // name of the active-flag column
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal5Report : public TF_PesquisaColunas {
    Q_OBJECT

public:
    explicit TF_PesquisaGlobal5Report(QWidget* owner = nullptr);
    // Its components go before its own members: their handlers read parametrosPesquisa.
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    // The chosen keys (a new list owned by the caller), or nothing when cancelled. An
    // error inside it resets the parameters and goes to the application's error window;
    // the caller then gets nothing.
    std::unique_ptr<std::vector<std::string>> Open();

    platform::ui::SpeedButton* B_Localiza;
    platform::ui::Panel* pnlAtivo;
    platform::ui::CheckBox* chkAtivos;
    platform::ui::CheckBox* chkInativos;
    platform::ui::Panel* pnlMultiplasSelecao;
    platform::ui::SpeedButton* b_SelecionarTodos;
    platform::ui::SpeedButton* b_DesmarcarTodos;
    platform::ui::SpeedButton* b_InverterSelecao;
    platform::ui::DBGrid* cxGrid1;
    platform::ui::GridColumn* grdColunSelecionado;     // the check column (SEL)
    std::vector<platform::ui::GridColumn*> grdColunas; // the nine data columns
    platform::ui::GridColumn* grdAtivo;                // the active flag, hidden
    // PopupMenu1 (grid): OK, Localizar, Cancela; PopupMenu2 (search field): Localizar.
    platform::ui::MenuItem* Localizar1;
    platform::ui::MenuItem* Localizar2;

    void FormShow() override;
    void FormClose(platform::ui::CloseAction& action) override;
    void B_LocalizaClick();
    void cxGrid1DblClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void chkAtivosClick();
    void Word_SearchChange();
    void Localizar2Click();
    void cxGrid1CustomDrawCell(const platform::ui::GridCell& celula, platform::ui::CellStyle& estilo);

    // Back to the values of a new lookup.
    void ResetaParametros();

private:
    enum class Marca { Todos, Nenhum, Inverte };
    void marca(Marca como);
    void montaSql();
    // The grid columns by position: 0 the check column, 1 to 9 the data columns.
    platform::ui::GridColumn* coluna(int i) const;

    bool multipla_ = false;
    bool ativoVisivel_ = false;
    bool mostrando_ = false;
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
