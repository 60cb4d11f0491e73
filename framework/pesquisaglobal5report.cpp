#include "framework/pesquisaglobal5report.h"

#include <QString>

#include "framework/u_obrix.h"
#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace ui = platform::ui;
namespace db = platform::db;

namespace {
constexpr int kColunasGrid = 10; // the check column and nine data columns
}

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* owner)
    : TF_PesquisaColunas(owner, "F_PesquisaGlobal5Report", 526, 380, 62) {
    criaBarra(
        {.colunaX = 6,
         .colunaLargura = 140,
         .operadorX = 150,
         .operadorLargura = 84,
         .campoX = 238,
         .campoLargura = 190,
         .botaoX = 434,
         .botaoLargura = 84},
        [this] { B_LocalizaClick(); }, [this] { Localizar2Click(); }, [this] { Word_SearchChange(); });
    B_Localiza = botaoBusca_;

    pnlAtivo = new ui::Panel(this, "pnlAtivo");
    pnlAtivo->setAlign(ui::Align::Top);
    pnlAtivo->setFixedHeight(26);
    chkAtivos = new ui::CheckBox(pnlAtivo, "chkAtivos", "Ativos");
    chkAtivos->setBounds(6, 4, 80, 18);
    chkAtivos->setChecked(true);
    chkInativos = new ui::CheckBox(pnlAtivo, "chkInativos", "Inativos");
    chkInativos->setBounds(90, 4, 80, 18);
    chkAtivos->onClick = [this] { chkAtivosClick(); };
    chkInativos->onClick = [this] { chkAtivosClick(); };

    pnlMultiplasSelecao = new ui::Panel(this, "pnlMultiplasSelecao");
    pnlMultiplasSelecao->setAlign(ui::Align::Bottom);
    pnlMultiplasSelecao->setFixedHeight(32);
    b_SelecionarTodos = new ui::SpeedButton(pnlMultiplasSelecao, "b_SelecionarTodos", "Selecionar Todos");
    b_SelecionarTodos->setBounds(6, 4, 120, 24);
    b_SelecionarTodos->setHint("Selecionar Todos");
    b_DesmarcarTodos = new ui::SpeedButton(pnlMultiplasSelecao, "b_DesmarcarTodos", "Desmarcar Todos");
    b_DesmarcarTodos->setBounds(130, 4, 120, 24);
    b_DesmarcarTodos->setHint("Desmarcar Todos");
    b_InverterSelecao = new ui::SpeedButton(pnlMultiplasSelecao, "b_InverterSelecao", "Inverter Seleção");
    b_InverterSelecao->setBounds(254, 4, 120, 24);
    b_InverterSelecao->setHint("Inverter Seleção");
    b_SelecionarTodos->onClick = [this] { b_SelecionarTodosClick(); };
    b_DesmarcarTodos->onClick = [this] { b_DesmarcarTodosClick(); };
    b_InverterSelecao->onClick = [this] { b_InverterSelecaoClick(); };

    // The ticks (SEL) live in the rows read; nothing is written back to the database.
    criaQuery(true);

    cxGrid1 = criaGrade("cxGrid1");
    grdColunSelecionado = cxGrid1->addColumn("grdColunSelecionado", "", "", 24);
    grdColunSelecionado->setCheckBox(true, "1", "0");
    for (int i = 1; i < kColunasGrid; ++i)
        grdColunas.push_back(cxGrid1->addColumn("grdColuna" + std::to_string(i), "", "", 100));
    grdAtivo = cxGrid1->addColumn("grdAtivo", "Ativo", "", 40);
    grdAtivo->setVisible(false);
    cxGrid1->setDataSource(DataSource1);
    cxGrid1->onDblClick = [this] { cxGrid1DblClick(); };
    cxGrid1->onCustomDrawCell = [this](const ui::GridCell& c, ui::CellStyle& s) {
        cxGrid1CustomDrawCell(c, s);
    };

    const ItensMenu itens = criaMenus(
        "Localizar1", "&Localizar", [this] { B_LocalizaClick(); }, "Localizar2",
        [this] { Localizar2Click(); });
    Localizar1 = itemBusca_ = itens.busca;
    Localizar2 = itens.localizar;

    ResetaParametros();
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() {
    pesquisa::liberaComponentes(this);
}

void TF_PesquisaGlobal5Report::ResetaParametros() {
    parametrosPesquisa = TParametrosPesquisa{};
}

ui::GridColumn* TF_PesquisaGlobal5Report::coluna(int i) const {
    return i == 0 ? grdColunSelecionado : grdColunas.at(static_cast<size_t>(i - 1));
}

void TF_PesquisaGlobal5Report::montaSql() {
    Query->close();
    Query->sql().setText(pesquisa::comMarcas("SELECT T.*  FROM (", parametrosPesquisa.Sql, ") T "));
}

std::unique_ptr<std::vector<std::string>> TF_PesquisaGlobal5Report::Open() {
    std::unique_ptr<std::vector<std::string>> lista;
    try {
        pesquisa::FechaAoSair fecha{Query};

        multipla_ = parametrosPesquisa.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multipla_);
        grdColunSelecionado->setVisible(multipla_);

        std::string& campoAtivo = parametrosPesquisa.nomeCampoAtivo;
        if (campoAtivo.empty() && ui::qs(parametrosPesquisa.Sql).toUpper().contains("ATIVO"))
            campoAtivo = "ATIVO";
        ativoVisivel_ = !campoAtivo.empty();
        pnlAtivo->setVisible(ativoVisivel_);
        grdAtivo->setFieldName(ativoVisivel_ ? campoAtivo : std::string());

        montaSql();
        Query->open();

        B_Localiza->setVisible(true);
        Panel1->setVisible(true);
        Localizar1->setEnabled(true);
        const std::vector<std::string> campos = Query->fieldNames();
        ComboBox1->setItems(campos);
        for (int i = 0; i < kColunasGrid; ++i) {
            const int campo = multipla_ ? i : i - 1;
            ui::GridColumn* c = coluna(i);
            const bool temCampo = campo >= 0 && campo < static_cast<int>(campos.size());
            c->setFieldName(temCampo ? campos[static_cast<size_t>(campo)] : std::string());
            if (i > 0) c->setCaption(temCampo ? campos[static_cast<size_t>(campo)] : std::string());
        }

        if (ativoVisivel_) pesquisa::removeItens(*ComboBox1, campoAtivo);
        const int n = ComboBox1->count();
        const int primeiraOculta = multipla_ ? n : n + 1;
        for (int i = 1; i < kColunasGrid; ++i)
            coluna(i)->setVisible(i < primeiraOculta);
        if (multipla_) grdColunSelecionado->setCaption("");
        if (n > 3) {
            cxGrid1->setFitColumnsToWidth(false);
            for (ui::GridColumn* c : cxGrid1->visibleColumns())
                cxGrid1->bestFit(c);
        } else {
            cxGrid1->setFitColumnsToWidth(true);
        }
        pesquisa::removeItens(*ComboBox1, "SEL");
        const int campoPadrao =
            parametrosPesquisa.DefaultField.isNull() ? 0 : parametrosPesquisa.DefaultField.asInteger();
        const int operadorPadrao =
            parametrosPesquisa.DefaultOperator.isNull() ? 0 : parametrosPesquisa.DefaultOperator.asInteger();
        pesquisa::escolhePosicao(*ComboBox1, campoPadrao);
        pesquisa::escolhePosicao(*ComboBox2, operadorPadrao);
        focoPesquisa_ = true;

        if (showModal() == ui::mrOk) {
            const int resultado =
                parametrosPesquisa.ResultField.isNull() ? 1 : parametrosPesquisa.ResultField.asInteger();
            auto escolhidos = std::make_unique<std::vector<std::string>>();
            if (Query->active() && !Query->isEmpty()) {
                if (multipla_ && Query->recordCount() == 1) {
                    escolhidos->push_back(Query->fields(resultado).asString());
                } else if (multipla_) {
                    Query->disableControls();
                    pesquisa::ReabilitaAoSair reabilita{Query};
                    db::Field& sel = Query->fieldByName("SEL");
                    for (Query->first(); !Query->eof(); Query->next())
                        if (sel.asString() == "1") escolhidos->push_back(Query->fields(resultado).asString());
                } else {
                    escolhidos->push_back(Query->fields(resultado - 1).asString());
                }
            }
            lista = std::move(escolhidos);
            ResetaParametros();
        }
    } catch (const platform::Abort&) {
        ResetaParametros();
        lista.reset();
    } catch (const std::exception&) {
        ResetaParametros();
        lista.reset();
        // The caller gets nothing; the user sees why.
        ui::application().handleException(this, std::current_exception());
    }
    return lista;
}

void TF_PesquisaGlobal5Report::FormShow() {
    Form::FormShow();
    focaAoMostrar();
    mostrando_ = true;
    struct Fim {
        bool& b;
        ~Fim() { b = false; }
    } fim{mostrando_};
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    mostrando_ = false;
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::FormClose(ui::CloseAction& action) {
    Form::FormClose(action);
    if (modalResult() != ui::mrOk) ResetaParametros();
}

void TF_PesquisaGlobal5Report::Word_SearchChange() {
    B_Localiza->setEnabled(!Word_Search->text().empty());
}

void TF_PesquisaGlobal5Report::Localizar2Click() {
    B_LocalizaClick();
    focaGrade();
}

void TF_PesquisaGlobal5Report::chkAtivosClick() {
    if (mostrando_) return;
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::B_LocalizaClick() {
    if (ativoVisivel_ && !chkAtivos->checked() && !chkInativos->checked()) {
        ui::messageDlg("Informe uma das situações, \"Ativo\" ou \"Inativo\" !", ui::MsgKind::Information,
                       ui::Buttons::Ok);
        return;
    }
    ui::CursorGuard ampulheta;
    const Condicao condicao = condicaoDaBarra();
    montaSql();
    pesquisa::aplicaCondicao(*Query, condicao.expressao, condicao.comparacao);
    if (ativoVisivel_) {
        const std::string campo = NomeSql(parametrosPesquisa.nomeCampoAtivo);
        if (chkAtivos->checked() && !chkInativos->checked())
            Query->sql().add(" AND " + campo + " = 1 ");
        else if (chkInativos->checked() && !chkAtivos->checked())
            Query->sql().add(" AND " + campo + " = 0 ");
        Query->paramByName(pesquisa::kParametro).setAsString(condicao.comparacao.valor);
    }
    Query->open();
    concluiBusca();
}

void TF_PesquisaGlobal5Report::cxGrid1DblClick() {
    if (multipla_ && Query->active() && !Query->isEmpty()) {
        Query->fieldByName("SEL").setAsString("1");
        Query->post();
    }
    B_OKClick();
}

void TF_PesquisaGlobal5Report::marca(Marca como) {
    if (!Query->active() || Query->isEmpty()) return;
    const db::Bookmark atual = Query->bookmark();
    Query->disableControls();
    pesquisa::ReabilitaAoSair reabilita{Query};
    db::Field& sel = Query->fieldByName("SEL");
    for (Query->first(); !Query->eof(); Query->next()) {
        const bool marcado = como == Marca::Todos    ? true
                             : como == Marca::Nenhum ? false
                                                     : sel.asString() != "1";
        sel.setAsString(marcado ? "1" : "0");
        Query->post();
    }
    if (Query->bookmarkValid(atual)) Query->gotoBookmark(atual);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick() {
    marca(Marca::Todos);
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick() {
    marca(Marca::Nenhum);
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick() {
    marca(Marca::Inverte);
}

void TF_PesquisaGlobal5Report::cxGrid1CustomDrawCell(const ui::GridCell& celula, ui::CellStyle& estilo) {
    if (estilo.selected) {
        estilo.background = ui::colors::fromValue(6956042);
        estilo.foreground = ui::colors::white;
    } else if (ativoVisivel_ && celula.value(parametrosPesquisa.nomeCampoAtivo).asString() != "1") {
        estilo.foreground = ui::colors::red;
    } else {
        estilo.foreground = ui::colors::black;
    }
}
