#pragma once
// TF_ParametroLivros ("Parâmetros Livros Fiscais"): the list of the fiscal-book header rows,
// one line per company, from which the user creates, changes and deletes a company's
// parameters in the editor TF_ParametroLivrosDetalhe. The rules before a header row is saved
// live here, on MainTable.
#include <optional>
#include <string>

#include "framework/tf_entrygrid5.h"
#include "platform/ui/grid.h"

class TF_ParametroLivrosDetalhe;

// A refused header row: the message and the control of the editor that gets the focus.
struct RecusaParametro {
    std::string mensagem;
    std::string foco;       // component of the editor, empty: none
    std::string abaEstorno; // the reversal tab the editor shows, empty: none
};
// The header rules of a row about to be saved (the first that fails), or nothing. The row
// is read from `q`; `outrasDaEmpresa` is the number of other header rows of its company.
std::optional<RecusaParametro> ValidaParametro(platform::db::Query& q, std::int64_t outrasDaEmpresa);

class TF_ParametroLivros : public TF_EntryGrid5 {
    Q_OBJECT

public:
    explicit TF_ParametroLivros(QWidget* owner = nullptr);
    ~TF_ParametroLivros() override;

    platform::ui::DBGrid* cxGrid1;
    TF_ParametroLivrosDetalhe* F_ParametroLivrosDetalhe = nullptr;

    void FormCreate() override;
    void FormShow() override;
    void B_NovoClick() override;
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void B_LocalizaClick() override;
    virtual void MainTableAfterInsert(platform::db::Query& DataSet);
    virtual void MainTableBeforePost(platform::db::Query& DataSet);
};

// The open list (set by the export that shows it, cleared when it is freed).
extern TF_ParametroLivros* F_ParametroLivros;
