#include "framework/pesquisaglobal5.h"

#include "platform/core/text.h"
#include "platform/ui/application.h"

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace ui = platform::ui;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* owner)
    : TF_PesquisaColunas(owner, "F_PesquisaGlobal5", 540, 438, 62) {
    criaBarra(
        {.colunaX = 6,
         .colunaLargura = 150,
         .operadorX = 160,
         .operadorLargura = 90,
         .campoX = 254,
         .campoLargura = 190,
         .botaoX = 450,
         .botaoLargura = 84},
        [this] { B_LocalizaClick(); }, [this] { Localizar2Click(); }, [this] { Word_SearchChange(); });
    B_Localiza = botaoBusca_;

    criaQuery();

    DBGrid1 = criaGradeDados(
        "DBGrid1", [this] { DBGrid1DblClick(); }, [this](ui::GridColumn& c) { DBGrid1TitleClick(c); });

    const ItensMenu itens = criaMenus(
        "Localizar1", "&Localizar", [this] { B_LocalizaClick(); }, "Localizar2",
        [this] { Localizar2Click(); });
    Localizar1 = itemBusca_ = itens.busca;
    Localizar2 = itens.localizar;
}

void TF_PesquisaGlobal5::abreQuery() {
    TF_PesquisaColunas::abreQuery();
    for (int i = 0; i < DBGrid1->columnCount(); ++i) {
        ui::GridColumn* c = DBGrid1->column(i);
        if (platform::text::iequals(c->fieldName(), "ROWID")) c->setVisible(false);
    }
}

platform::Variant TF_PesquisaGlobal5::Open(const std::string& SQL, int ResultField, int DefaultField,
                                           int DefaultOperator, pgStyle Style,
                                           const std::string& OrderField) {
    return Open(SQL, platform::db::Params(), ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

platform::Variant TF_PesquisaGlobal5::Open(const std::string& SQL, const platform::db::Params& Valores,
                                           int ResultField, int DefaultField, int DefaultOperator,
                                           pgStyle Style, const std::string& OrderField) {
    focoPesquisa_ = false;
    return abreLista(SQL, ResultField, DefaultField, DefaultOperator, Style,
                     std::string(platform::text::trim(OrderField)), Valores);
}

void TF_PesquisaGlobal5::barraPreparada(bool comBusca) {
    if (comBusca) pesquisa::removeItens(*ComboBox1, "ROWID");
    focoPesquisa_ = comBusca;
}

void TF_PesquisaGlobal5::FormShow() {
    Form::FormShow();
    focaAoMostrar();
}

void TF_PesquisaGlobal5::DBGrid1DblClick() {
    B_OKClick();
}

void TF_PesquisaGlobal5::Word_SearchChange() {
    B_Localiza->setEnabled(!Word_Search->text().empty());
}

void TF_PesquisaGlobal5::Localizar2Click() {
    B_LocalizaClick();
    focaGrade();
}

void TF_PesquisaGlobal5::B_LocalizaClick() {
    if (!Localizar1->isEnabled()) return; // list only: no search
    ui::CursorGuard ampulheta;
    aplicaBarra();
    concluiBusca();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(ui::GridColumn& coluna) {
    ordenaPelaColuna(coluna);
}
