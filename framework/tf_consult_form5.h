#pragma once
// The query window: the simple window with a maximise icon, "&Localizar", "&Detalhes",
// "&Imprime" and a hidden "&Gráfico", a print dialog, and the re-sorting of a grid's query
// by a clicked column title.
#include "framework/tf_single_form5.h"
#include "platform/ui/grid.h"

class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT

public:
    explicit TF_Consult_Form5(QWidget* owner = nullptr, std::string_view name = "F_Consult_Form5");

    platform::ui::SpeedButton* B_Localiza;
    platform::ui::SpeedButton* b_detalhe;
    platform::ui::SpeedButton* b_imprime;
    platform::ui::SpeedButton* b_grafico;
    basewindows::TPrintDialog* PrintDialog1;

    // Clears the active control, so that a data-aware control being edited writes its
    // text into its field.
    virtual void B_LocalizaClick();
    // Re-sorts the query behind the column's grid by the column's field; bind it to a
    // grid's title click: `grid->onTitleClick = [this](GridColumn& c) { CliqueTitulo(c); };`
    virtual void CliqueTitulo(platform::ui::GridColumn& Column);
};
