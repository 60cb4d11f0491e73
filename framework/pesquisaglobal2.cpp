#include "framework/pesquisaglobal2.h"

#include "platform/ui/application.h"

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

namespace ui = platform::ui;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* owner)
    : TF_PesquisaColunas(owner, "F_PesquisaGlobal2", 705, 440, 62) {
    criaBarra(
        {.colunaX = 6,
         .colunaLargura = 180,
         .operadorX = 190,
         .operadorLargura = 100,
         .campoX = 294,
         .campoLargura = 300,
         .botaoX = 600,
         .botaoLargura = 96,
         .operadores = {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"},
         .nomeBotao = "B_Pesquisa",
         .legendaBotao = "&Pesquisar",
         .localiza = false},
        [this] { B_PesquisaClick(); }, [this] { Localizar1Click(); });
    B_Pesquisa = botaoBusca_;

    criaQuery();

    DBGrid1 = criaGradeDados(
        "DBGrid1", [this] { DBGrid1DblClick(); }, [this](ui::GridColumn& c) { DBGrid1TitleClick(c); });

    const ItensMenu itens = criaMenus(
        "Pesquisar1", "&Pesquisar", [this] { B_PesquisaClick(); }, "Localizar1",
        [this] { Localizar1Click(); });
    Pesquisar1 = itemBusca_ = itens.busca;
    Localizar1 = itens.localizar;
}

platform::Variant TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField, int DefaultField,
                                           int DefaultOperator, pgStyle Style) {
    return abreLista(SQL, ResultField, DefaultField, DefaultOperator, Style, {});
}

void TF_PesquisaGlobal2::FormShow() {
    Form::FormShow();
    if (Panel1->isVisibleTo(this) && Word_Search->isEnabled())
        Word_Search->setFocus();
    else
        DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::DBGrid1DblClick() {
    B_OKClick();
}

void TF_PesquisaGlobal2::Localizar1Click() {
    B_PesquisaClick();
    focaGrade();
}

void TF_PesquisaGlobal2::B_PesquisaClick() {
    if (!Pesquisar1->isEnabled()) return; // list only: no search
    ui::CursorGuard ampulheta;
    aplicaBarra();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(ui::GridColumn& coluna) {
    ordenaPelaColuna(coluna);
}
