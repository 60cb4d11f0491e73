#include "taxbooks/f_pesquisamultiplaselecao5.h"

#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

#include "platform/core/text.h"
#include "platform/ui/application.h"

namespace ui = platform::ui;

namespace {

// The text as a LIKE pattern that matches it literally (escape character "\").
std::string literal(std::string_view texto) {
    std::string s;
    for (char c : texto) {
        if (c == '\\' || c == '%' || c == '_') s += '\\';
        s += c;
    }
    return s;
}

} // namespace

TF_PesquisaMultiplaSelecao5::TF_PesquisaMultiplaSelecao5(QWidget* owner)
    : TF_PesquisaColunas(owner, "F_PesquisaMultiplaSelecao5", 640, 460, 62) {
    setCaption("Pesquisa ");
    B_SelecionarTudo = new ui::SpeedButton(ToolBar1, "B_SelecionarTudo", "Selecionar &Tudo");
    B_SelecionarTudo->onClick = [this] { B_SelecionarTudoClick(); };
    criaBarra(
        {.colunaX = 6,
         .colunaLargura = 150,
         .operadorX = 160,
         .operadorLargura = 90,
         .campoX = 254,
         .campoLargura = 190,
         .botaoX = 450,
         .botaoLargura = 84,
         .operadores = {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"},
         .nomeBotao = "B_Localiza",
         .legendaBotao = "&Localizar",
         .localiza = true},
        [this] { B_LocalizaClick(); }, [this] { Localizar2Click(); },
        [this] { B_Localiza->setEnabled(!Word_Search->text().empty()); });
    B_Localiza = botaoBusca_;
    B_Localiza->setHint("Localiza um registro");
    criaQuery();
    cxGrid1 = criaGradeDados(
        "cxGrid1", [this] { B_OKClick(); }, [this](ui::GridColumn& c) { ordenaPelaColuna(c); });
    cxGrid1->setMultiSelect(true);
    const ItensMenu itens = criaMenus(
        "Localizar1", "&Localizar", [this] { B_LocalizaClick(); }, "Localizar2",
        [this] { Localizar2Click(); });
    Localizar1 = itemBusca_ = itens.busca;
    Localizar2 = itens.localizar;
}

std::optional<std::vector<std::string>> TF_PesquisaMultiplaSelecao5::Open(const std::string& SQL,
                                                                          int ResultField, int DefaultField,
                                                                          int DefaultOperator,
                                                                          pgStyleMultiplaSelecao Style,
                                                                          const std::string& OrderField) {
    return Open(SQL, platform::db::Params(), ResultField, DefaultField, DefaultOperator, Style, OrderField);
}

std::optional<std::vector<std::string>>
TF_PesquisaMultiplaSelecao5::Open(const std::string& SQL, const platform::db::Params& Valores,
                                  int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyleMultiplaSelecao Style, const std::string& OrderField) {
    resultField_ = ResultField;
    escolhidos_.clear();
    focoPesquisa_ = false;
    abreLista(SQL, ResultField, DefaultField, DefaultOperator,
              Style == pgWordSearchMultiplaSelecao ? pgWordSearch : pgSingle,
              std::string(platform::text::trim(OrderField)), Valores);
    if (modalResult() != ui::mrOk) return std::nullopt;
    return escolhidos_;
}

void TF_PesquisaMultiplaSelecao5::barraPreparada(bool comBusca) {
    if (comBusca) pesquisa::removeItens(*ComboBox1, "ROWID");
    focoPesquisa_ = comBusca;
}

void TF_PesquisaMultiplaSelecao5::FormShow() {
    Form::FormShow();
    focaAoMostrar();
}

// The choice is read while the rows are still open: the rows the user selected, in the
// list's order, whichever row has the focus.
void TF_PesquisaMultiplaSelecao5::FormClose(ui::CloseAction& Action) {
    Form::FormClose(Action);
    escolhidos_.clear();
    if (modalResult() != ui::mrOk || !Query->active()) return;
    std::vector<int> linhas;
    for (const QModelIndex& i : cxGrid1->view()->selectionModel()->selectedRows())
        linhas.push_back(i.row() + 1);
    std::sort(linhas.begin(), linhas.end());
    for (int linha : linhas)
        escolhidos_.push_back(Query->valueAt(linha, resultField_ - 1).asString());
}

void TF_PesquisaMultiplaSelecao5::B_LocalizaClick() {
    if (!Localizar1->isEnabled()) return; // list only: no search
    ui::CursorGuard ampulheta;
    const Condicao barra = condicaoDaBarra();
    pesquisa::Comparacao comparacao = barra.comparacao;
    const std::string operador = ComboBox2->text();
    if (operador == "Contendo" || operador == "Iniciado" || operador == "Finalizado") {
        const pesquisa::Caixa caixa = RadioMinuscula->checked()  ? pesquisa::Caixa::Minusculas
                                      : RadioIdentico->checked() ? pesquisa::Caixa::Identico
                                                                 : pesquisa::Caixa::Maiusculas;
        const std::string v =
            literal(platform::text::trim(pesquisa::textoNaCaixa(Word_Search->text(), caixa)));
        comparacao.texto = std::string("LIKE :") + pesquisa::kParametro + " ESCAPE '\\' ";
        comparacao.valor = operador == "Contendo"   ? "%" + v + "%"
                           : operador == "Iniciado" ? v + "%"
                                                    : "%" + v;
    }
    pesquisa::aplicaCondicao(*Query, barra.expressao, comparacao);
    abreQuery();
    const int linhas = Query->recordCount();
    if (linhas == 1) {
        cxGrid1->selectAll();
        B_OKClick();
    } else if (linhas >= 2) {
        Query->first();
    }
}

void TF_PesquisaMultiplaSelecao5::B_SelecionarTudoClick() {
    if (!Query->active()) return;
    Query->last(); // every row of the list is read, also beyond the shown ones
    Query->first();
    cxGrid1->selectAll();
}

void TF_PesquisaMultiplaSelecao5::Localizar2Click() {
    B_LocalizaClick();
    focaGrade();
}
