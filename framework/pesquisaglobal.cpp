#include "framework/pesquisaglobal.h"

#include <algorithm>
#include <cctype>

#include "framework/pesquisaglobal5.h"
#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace ui = platform::ui;
namespace db = platform::db;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* owner) : Form(owner, "F_PesquisaGlobal") {
    setCaption("Pesquisa ");
    setClientSize(426, 336);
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
    Panel1->setFixedHeight(60);
    Word_Search = new ui::Edit(Panel1, "Word_Search");
    Word_Search->setBounds(6, 6, 310, 22);
    Word_Search->setText("%");
    B_Pesquisa = new ui::SpeedButton(Panel1, "B_Pesquisa", "&Pesquisar");
    B_Pesquisa->setBounds(322, 5, 96, 24);
    Label1 = new ui::Label(Panel1, "Label1", "Modo de Pesquisa:");
    Label1->setBounds(6, 36, 100, 18);
    RadioButton1 = new ui::RadioButton(Panel1, "RadioButton1", "Conteúdo");
    RadioButton1->setBounds(108, 36, 80, 18);
    RadioButton1->setChecked(true);
    RadioButton2 = new ui::RadioButton(Panel1, "RadioButton2", "Iniciado por");
    RadioButton2->setBounds(190, 36, 100, 18);
    RadioButton3 = new ui::RadioButton(Panel1, "RadioButton3", "Finalizado por");
    RadioButton3->setBounds(294, 36, 110, 18);
    B_Pesquisa->onClick = [this] { B_PesquisaClick(); };
    Word_Search->onKeyPress = [this](char16_t& key) {
        if (key == 13) {
            key = 0;
            Localizar1Click();
        }
    };

    query_ = std::make_unique<db::Query>();
    Query = query_.get();
    Query->setName("Query");
    Query->setDatabaseName("Data_Base");
    DataSource1 = new ui::DataSource(this, "DataSource1", Query);

    DBGrid1 = new ui::DBGrid(this, "DBGrid1");
    DBGrid1->setAlign(ui::Align::Client);
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataSource(DataSource1);
    DBGrid1->onDblClick = [this] { DBGrid1DblClick(); };
    DBGrid1->onTitleClick = [this](ui::GridColumn& c) { DBGrid1TitleClick(c); };
    DBGrid1->onKeyPress = [this](char16_t& key) {
        if (key == 13) {
            key = 0;
            B_OKClick();
        }
    };

    PopupMenu1 = new ui::PopupMenu(this, "PopupMenu1");
    OK1 = PopupMenu1->add("OK1", "OK");
    OK1->onClick = [this] { B_OKClick(); };
    Pesquisar1 = PopupMenu1->add("Pesquisar1", "&Pesquisar", "F3");
    Pesquisar1->onClick = [this] { B_PesquisaClick(); };
    Cancela1 = PopupMenu1->add("Cancela1", "Cancela", "Esc");
    Cancela1->onClick = [this] { B_CancelaClick(); };
    PopupMenu1->attachTo(DBGrid1);
    PopupMenu2 = new ui::PopupMenu(Word_Search, "PopupMenu2");
    Localizar1 = PopupMenu2->add("Localizar1", "Localizar");
    Localizar1->onClick = [this] { Localizar1Click(); };
    PopupMenu2->attachTo(Word_Search);
}

TF_PesquisaGlobal::~TF_PesquisaGlobal() { pesquisa::liberaComponentes(this); }

void TF_PesquisaGlobal::abreQuery() {
    Query->open();
    if (DBGrid1->columnCount() == 0) DBGrid1->createColumnsFromFields();
}

std::string TF_PesquisaGlobal::PadraoPesquisa() const {
    // Capitals with their accents, as the statements compare Upper(column).
    const std::string texto = pesquisa::textoNaCaixa(pesquisa::apara(Word_Search->text()), pesquisa::Caixa::Maiusculas);
    if (RadioButton2->checked()) return texto + "%";
    if (RadioButton3->checked()) return "%" + texto;
    return "%" + texto + "%";
}

platform::Variant TF_PesquisaGlobal::Open() {
    struct Fecha {
        db::Query* q;
        ~Fecha() { q->close(); }
    } fecha{Query};
    resultados_.clear();
    DBGrid1->clearColumns();
    platform::Variant resultado;
    if (showModal() == ui::mrOk && Query->active() && !Query->isEmpty()) {
        for (int i = 0; i < Query->fieldCount(); ++i) resultados_.push_back(pesquisa::valorCampo(*Query, i));
        resultado = pesquisa::valorCampo(*Query, ResultField - 1);
    }
    return resultado;
}

platform::Variant TF_PesquisaGlobal::GetResults(int index) const {
    if (index < 1 || index > static_cast<int>(resultados_.size())) return {};
    return resultados_[static_cast<size_t>(index - 1)];
}

void TF_PesquisaGlobal::FormShow() {
    Form::FormShow();
    Pesquisar1->setEnabled(WordSearch);
    Word_Search->setText("");
    if (WordSearch) {
        Panel1->setVisible(true);
        Word_Search->setFocus();
        Query->paramByName("WordSearch").setAsString(PadraoPesquisa());
    } else {
        Panel1->setVisible(false);
        DBGrid1->setFocus();
    }
    Query->close();
    abreQuery();
}

void TF_PesquisaGlobal::B_OKClick() { setModalResult(ui::mrOk); }

void TF_PesquisaGlobal::B_CancelaClick() { setModalResult(ui::mrCancel); }

void TF_PesquisaGlobal::DBGrid1DblClick() { B_OKClick(); }

void TF_PesquisaGlobal::Localizar1Click() {
    B_PesquisaClick();
    if (DBGrid1->canFocus()) DBGrid1->setFocus();
}

void TF_PesquisaGlobal::B_PesquisaClick() {
    if (!WordSearch) return;
    ui::CursorGuard ampulheta;
    Query->close();
    Query->paramByName("WordSearch").setAsString(PadraoPesquisa());
    abreQuery();
}

namespace {
std::string minusculasAscii(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
std::string semQuebraFinal(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}
}  // namespace

std::string TF_PesquisaGlobal::OrdenaPorColuna(const std::string& sql, const std::string& campo) {
    const std::string minusculo = minusculasAscii(sql);
    const size_t a = minusculo.find("where");
    const size_t b = minusculo.find("order by");
    const std::string base = a != std::string::npos ? sql.substr(0, a) : b != std::string::npos ? sql.substr(0, b) : sql;
    std::string condicao;
    if (a != std::string::npos) {
        const size_t inicio = a + 5;
        if (b != std::string::npos && b > inicio) condicao = sql.substr(inicio, b - inicio);
        else if (b == std::string::npos) condicao = semQuebraFinal(sql.substr(inicio));
    }
    std::string ordemAnterior;
    if (b != std::string::npos) ordemAnterior = semQuebraFinal(sql.substr(b + 8));
    const std::string coluna = pesquisa::colunaEntreAspas(campo);

    // The base loses its trailing blanks, so repeated clicks do not pile them up.
    std::string novo = base;
    while (!novo.empty() && (novo.back() == ' ' || novo.back() == '\n' || novo.back() == '\r' || novo.back() == '\t'))
        novo.pop_back();
    condicao = pesquisa::apara(condicao);
    if (!condicao.empty()) novo += " where " + condicao;
    if (pesquisa::apara(ordemAnterior) != coluna) {
        const bool ascendente = sql.find(" order by " + coluna + " ASC /* ORDER ASC */") != std::string::npos;
        novo += " order by " + coluna + (ascendente ? " DESC /* ORDER DESC */" : " ASC /* ORDER ASC */");
    }
    return novo;
}

void TF_PesquisaGlobal::DBGrid1TitleClick(ui::GridColumn& coluna) {
    if (coluna.fieldName().empty()) return;
    ui::CursorGuard ampulheta;
    std::vector<db::Param> valores;
    for (int i = 0; i < Query->paramCount(); ++i) valores.push_back(Query->params()[i]);
    auto restaura = [&] {
        for (const db::Param& p : valores)
            if (db::Param* q = Query->params().findParam(p.name()); q && p.bound()) {
                q->setDataType(p.dataType());
                q->setValue(p.value());
                q->setDataType(p.dataType());
            }
    };
    const std::string anterior = Query->sql().text();
    Query->close();
    Query->sql().setText(OrdenaPorColuna(anterior, coluna.fieldName()));
    restaura();
    try {
        abreQuery();
    } catch (const platform::Abort&) {
        throw;
    } catch (const std::exception&) {
        ui::messageDlg("Erro no filtro!", ui::MsgKind::Error, ui::Buttons::Ok);
        Query->close();
        Query->sql().setText(anterior);
        restaura();
        abreQuery();
        platform::abortSilently();
    }
}
