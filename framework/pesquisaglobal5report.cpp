#include "framework/pesquisaglobal5report.h"

#include <QString>

#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace ui = platform::ui;
namespace db = platform::db;

namespace {
constexpr int kColunasGrid = 10;  // the check column and nine data columns
}

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* owner) : Form(owner, "F_PesquisaGlobal5Report") {
    setCaption("Pesquisa ");
    setClientSize(526, 380);
    setPosition(ui::FormPosition::ScreenCenter);
    setBorderIcons({true, false, false});

    ToolBar1 = new ui::ToolBar(this, "ToolBar1");
    ToolBar1->setAlign(ui::Align::Top);
    ToolBar1->setColor(ui::colors::white);
    B_OK = new ui::SpeedButton(ToolBar1, "B_OK", "&OK");
    B_Cancela = new ui::SpeedButton(ToolBar1, "B_Cancela", "&Cancela");
    B_Tabela = new ui::SpeedButton(ToolBar1, "B_Tabela", "&Tabela");
    B_Tabela->setVisible(false);
    B_OK->onClick = [this] { B_OKClick(); };
    B_Cancela->onClick = [this] { B_CancelaClick(); };

    Panel1 = new ui::Panel(this, "Panel1");
    Panel1->setAlign(ui::Align::Top);
    Panel1->setFixedHeight(62);
    ComboBox1 = new ui::ComboBox(Panel1, "ComboBox1");
    ComboBox1->setBounds(6, 6, 140, 22);
    ComboBox2 = new ui::ComboBox(Panel1, "ComboBox2");
    ComboBox2->setBounds(150, 6, 84, 22);
    ComboBox2->setItems({"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"});
    Word_Search = new ui::Edit(Panel1, "Word_Search");
    Word_Search->setBounds(238, 6, 190, 22);
    B_Localiza = new ui::SpeedButton(Panel1, "B_Localiza", "&Localizar");
    B_Localiza->setBounds(434, 5, 84, 24);
    B_Localiza->setHint("Localiza um registro");
    B_Localiza->setEnabled(false);
    RadioMaiuscula = new ui::RadioButton(Panel1, "RadioMaiuscula", "&Maiúsculas");
    RadioMaiuscula->setBounds(6, 36, 100, 20);
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new ui::RadioButton(Panel1, "RadioMinuscula", "Mi&núsculas");
    RadioMinuscula->setBounds(110, 36, 100, 20);
    RadioIdentico = new ui::RadioButton(Panel1, "RadioIdentico", "&Idêntico");
    RadioIdentico->setBounds(214, 36, 100, 20);
    B_Localiza->onClick = [this] { B_LocalizaClick(); };
    Word_Search->onChange = [this] { Word_SearchChange(); };
    Word_Search->onKeyPress = [this](char16_t& key) {
        if (key == 13) {
            key = 0;
            Localizar2Click();
        }
    };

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

    query_ = std::make_unique<db::Query>();
    Query = query_.get();
    Query->setName("Query");
    Query->setDatabaseName("Data_Base");
    // The ticks (SEL) live in the rows read; nothing is written back to the database.
    Query->setCachedUpdates(true);
    DataSource1 = new ui::DataSource(this, "DataSource1", Query);

    cxGrid1 = new ui::DBGrid(this, "cxGrid1");
    cxGrid1->setAlign(ui::Align::Client);
    cxGrid1->setReadOnly(true);
    cxGrid1->setRowSelect(true);
    grdColunSelecionado = cxGrid1->addColumn("grdColunSelecionado", "", "", 24);
    grdColunSelecionado->setCheckBox(true, "1", "0");
    for (int i = 1; i < kColunasGrid; ++i)
        grdColunas.push_back(cxGrid1->addColumn("grdColuna" + std::to_string(i), "", "", 100));
    grdAtivo = cxGrid1->addColumn("grdAtivo", "Ativo", "", 40);
    grdAtivo->setVisible(false);
    cxGrid1->setDataSource(DataSource1);
    cxGrid1->onDblClick = [this] { cxGrid1DblClick(); };
    cxGrid1->onCustomDrawCell = [this](const ui::GridCell& c, ui::CellStyle& s) { cxGrid1CustomDrawCell(c, s); };
    cxGrid1->onKeyPress = [this](char16_t& key) {
        if (key == 13) {
            key = 0;
            B_OKClick();
        }
    };

    PopupMenu1 = new ui::PopupMenu(this, "PopupMenu1");
    OK1 = PopupMenu1->add("OK1", "OK");
    OK1->onClick = [this] { B_OKClick(); };
    Localizar1 = PopupMenu1->add("Localizar1", "&Localizar", "F3");
    Localizar1->onClick = [this] { B_LocalizaClick(); };
    Cancela1 = PopupMenu1->add("Cancela1", "Cancela", "Esc");
    Cancela1->onClick = [this] { B_CancelaClick(); };
    PopupMenu1->attachTo(cxGrid1);
    PopupMenu2 = new ui::PopupMenu(Word_Search, "PopupMenu2");
    Localizar2 = PopupMenu2->add("Localizar2", "Localizar");
    Localizar2->onClick = [this] { Localizar2Click(); };
    PopupMenu2->attachTo(Word_Search);

    ResetaParametros();
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() { pesquisa::liberaComponentes(this); }

void TF_PesquisaGlobal5Report::ResetaParametros() { parametrosPesquisa = TParametrosPesquisa{}; }

std::string TF_PesquisaGlobal5Report::Predicado(const std::string& operador, const std::string& valor) {
    return pesquisa::predicado(operador, valor).texto;
}

ui::GridColumn* TF_PesquisaGlobal5Report::coluna(int i) const {
    return i == 0 ? grdColunSelecionado : grdColunas.at(static_cast<size_t>(i - 1));
}

void TF_PesquisaGlobal5Report::montaSql() {
    Query->close();
    Query->sql().setText("SELECT T.*  FROM (\n" + parametrosPesquisa.Sql + "\n) T \n" + pesquisa::kMarcaWhere + "\n" +
                         pesquisa::kMarcaOrderBy);
}

std::unique_ptr<std::vector<std::string>> TF_PesquisaGlobal5Report::Open() {
    std::unique_ptr<std::vector<std::string>> lista;
    try {
        struct Fecha {
            db::Query* q;
            ~Fecha() { q->close(); }
        } fecha{Query};

        multipla_ = parametrosPesquisa.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multipla_);
        grdColunSelecionado->setVisible(multipla_);

        std::string& campoAtivo = parametrosPesquisa.nomeCampoAtivo;
        if (campoAtivo.empty() && ui::qs(parametrosPesquisa.Sql).toUpper().contains("ATIVO")) campoAtivo = "ATIVO";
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

        if (ativoVisivel_) {
            for (int i = ComboBox1->count() - 1; i >= 0; --i)
                if (pesquisa::igualSemCaixa(ui::ss(ComboBox1->itemText(i)), campoAtivo)) ComboBox1->removeItem(i);
        }
        const int n = ComboBox1->count();
        const int primeiraOculta = multipla_ ? n : n + 1;
        for (int i = 1; i < kColunasGrid; ++i) coluna(i)->setVisible(i < primeiraOculta);
        if (multipla_) grdColunSelecionado->setCaption("");
        if (n > 3) {
            cxGrid1->setFitColumnsToWidth(false);
            for (ui::GridColumn* c : cxGrid1->visibleColumns()) cxGrid1->bestFit(c);
        } else {
            cxGrid1->setFitColumnsToWidth(true);
        }
        for (int i = ComboBox1->count() - 1; i >= 0; --i)
            if (pesquisa::igualSemCaixa(ui::ss(ComboBox1->itemText(i)), "SEL")) ComboBox1->removeItem(i);
        const int campoPadrao = parametrosPesquisa.DefaultField.isNull() ? 0 : parametrosPesquisa.DefaultField.asInteger();
        const int operadorPadrao =
            parametrosPesquisa.DefaultOperator.isNull() ? 0 : parametrosPesquisa.DefaultOperator.asInteger();
        ComboBox1->setItemIndex(campoPadrao >= 1 && campoPadrao <= ComboBox1->count() ? campoPadrao - 1 : -1);
        ComboBox2->setItemIndex(operadorPadrao >= 1 && operadorPadrao <= ComboBox2->count() ? operadorPadrao - 1 : -1);
        focoPesquisa_ = true;

        if (showModal() == ui::mrOk) {
            const int resultado = parametrosPesquisa.ResultField.isNull() ? 1 : parametrosPesquisa.ResultField.asInteger();
            auto escolhidos = std::make_unique<std::vector<std::string>>();
            if (Query->active() && !Query->isEmpty()) {
                if (multipla_ && Query->recordCount() == 1) {
                    escolhidos->push_back(Query->fields(resultado).asString());
                } else if (multipla_) {
                    Query->disableControls();
                    struct Reabilita {
                        db::Query* q;
                        ~Reabilita() { q->enableControls(); }
                    } reabilita{Query};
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
    if (focoPesquisa_) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        cxGrid1->setFocus();
    }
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

void TF_PesquisaGlobal5Report::B_OKClick() { setModalResult(ui::mrOk); }

void TF_PesquisaGlobal5Report::B_CancelaClick() { setModalResult(ui::mrCancel); }

void TF_PesquisaGlobal5Report::Word_SearchChange() { B_Localiza->setEnabled(!Word_Search->text().empty()); }

void TF_PesquisaGlobal5Report::Localizar2Click() {
    B_LocalizaClick();
    if (cxGrid1->canFocus()) cxGrid1->setFocus();
}

void TF_PesquisaGlobal5Report::chkAtivosClick() {
    if (mostrando_) return;
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::B_LocalizaClick() {
    if (ativoVisivel_ && !chkAtivos->checked() && !chkInativos->checked()) {
        ui::messageDlg("Informe uma das situações, \"Ativo\" ou \"Inativo\" !", ui::MsgKind::Information, ui::Buttons::Ok);
        return;
    }
    ui::CursorGuard ampulheta;
    const pesquisa::Caixa caixa = RadioMinuscula->checked() ? pesquisa::Caixa::Minusculas
                                  : RadioIdentico->checked() ? pesquisa::Caixa::Identico
                                                             : pesquisa::Caixa::Maiusculas;
    const std::string coluna = ComboBox1->itemIndex() >= 0 ? ComboBox1->text() : std::string();
    const pesquisa::Comparacao comparacao =
        pesquisa::predicado(ComboBox2->text(), pesquisa::textoNaCaixa(Word_Search->text(), caixa));
    montaSql();
    pesquisa::aplicaCondicao(*Query, pesquisa::expressaoColuna(coluna, caixa), comparacao);
    if (ativoVisivel_) {
        const std::string campo = parametrosPesquisa.nomeCampoAtivo;
        if (chkAtivos->checked() && !chkInativos->checked()) Query->sql().add(" AND " + campo + " = 1 ");
        else if (chkInativos->checked() && !chkAtivos->checked()) Query->sql().add(" AND " + campo + " = 0 ");
        Query->paramByName(pesquisa::kParametro).setAsString(comparacao.valor);
    }
    Query->open();
    const int linhas = Query->recordCount();
    if (linhas == 1) B_OK->click();
    else if (linhas >= 2) Query->first();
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
    struct Reabilita {
        db::Query* q;
        ~Reabilita() { q->enableControls(); }
    } reabilita{Query};
    db::Field& sel = Query->fieldByName("SEL");
    for (Query->first(); !Query->eof(); Query->next()) {
        const bool marcado = como == Marca::Todos ? true : como == Marca::Nenhum ? false : sel.asString() != "1";
        sel.setAsString(marcado ? "1" : "0");
        Query->post();
    }
    if (Query->bookmarkValid(atual)) Query->gotoBookmark(atual);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick() { marca(Marca::Todos); }

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick() { marca(Marca::Nenhum); }

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick() { marca(Marca::Inverte); }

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
