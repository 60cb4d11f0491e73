#include "framework/tf_consult_form5.h"

using namespace platform::ui;

TF_Consult_Form5::TF_Consult_Form5(QWidget* owner, std::string_view name) : TF_Single_Form5(owner, name) {
    setBorderIcons({true, true, true});
    B_Sair->setHint("Fechar a janela");
    basewindows::CriaDivisor(ToolBar1, "ToolButton1");
    B_Localiza = basewindows::CriaBotao(ToolBar1, "B_Localiza", "&Localizar", "Localiza um registro");
    b_detalhe =
        basewindows::CriaBotao(ToolBar1, "b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado");
    b_imprime = basewindows::CriaBotao(ToolBar1, "b_imprime", "&Imprime", "Imprimir os dados da consulta");
    b_grafico =
        basewindows::CriaBotao(ToolBar1, "b_grafico", "&Gráfico", "Exibir o gráfico da consulta", false);
    B_Localiza->onClick = [this] { B_LocalizaClick(); };
    PrintDialog1 = new basewindows::TPrintDialog(this, "PrintDialog1");
}

void TF_Consult_Form5::B_LocalizaClick() {
    setActiveControl(nullptr);
}

void TF_Consult_Form5::CliqueTitulo(GridColumn& Column) {
    platform::db::Query* q = Column.grid() ? Column.grid()->dataSet() : nullptr;
    if (!q) return;
    basewindows::OrdenaPorCampo(*q, Column.fieldName(), false);
}
