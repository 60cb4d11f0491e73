#pragma once
// TF_PesquisaMultiplaSelecao5 ("Pesquisa "): the lookup dialog in which the user ticks several
// rows of a list; it returns the value of one column of each chosen row. It searches and sorts
// as the shared lookup dialog does; the search text is bound, and "%" and "_" typed by the
// user match themselves, and so are the values a caller's statement takes (`Valores`). Each caller creates
// one (no owner), opens it and releases it.
//
//   auto* d = Form::create<TF_PesquisaMultiplaSelecao5>();
//   auto chaves = d->Open(sql, 11, 1, 3, pgWordSearchMultiplaSelecao, "");
//   d->release();
#include <optional>
#include <string>
#include <vector>

#include "framework/pesquisa_comum.h"

enum pgStyleMultiplaSelecao { pgSingleMultiplaSelecao = 0, pgWordSearchMultiplaSelecao = 1 };

class TF_PesquisaMultiplaSelecao5 : public TF_PesquisaColunas {
    Q_OBJECT

public:
    explicit TF_PesquisaMultiplaSelecao5(QWidget* owner = nullptr);

    // Shows the rows of "SELECT * FROM (SQL)" and, when the user confirms, returns the value
    // of column `ResultField` (from 1) of every selected row in the list's order (an empty
    // list when none is selected); nothing when cancelled.
    std::optional<std::vector<std::string>> Open(const std::string& SQL, int ResultField, int DefaultField,
                                                 int DefaultOperator, pgStyleMultiplaSelecao Style,
                                                 const std::string& OrderField);
    // The same over a statement with parameters of its own, bound to `Valores` by name.
    std::optional<std::vector<std::string>> Open(const std::string& SQL, const platform::db::Params& Valores,
                                                 int ResultField, int DefaultField, int DefaultOperator,
                                                 pgStyleMultiplaSelecao Style, const std::string& OrderField);

    platform::ui::SpeedButton* B_Localiza;
    platform::ui::SpeedButton* B_SelecionarTudo;
    platform::ui::DBGrid* cxGrid1;
    platform::ui::MenuItem* Localizar1;
    platform::ui::MenuItem* Localizar2;

    void FormShow() override;
    void FormClose(platform::ui::CloseAction& Action) override;
    void B_LocalizaClick();
    void B_SelecionarTudoClick();
    void Localizar2Click();

private:
    void barraPreparada(bool comBusca) override;
    int resultField_ = 1;
    std::vector<std::string> escolhidos_;
};
