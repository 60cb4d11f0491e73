#include "framework/pesquisaglobal2.h"

#include "platform/ui/application.h"

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

namespace ui = platform::ui;
namespace db = platform::db;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* owner) : Form(owner, "F_PesquisaGlobal2") {
    setCaption("Pesquisa ");
    setClientSize(705, 440);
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
    ComboBox1->setBounds(6, 6, 180, 22);
    ComboBox2 = new ui::ComboBox(Panel1, "ComboBox2");
    ComboBox2->setBounds(190, 6, 100, 22);
    ComboBox2->setItems({"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"});
    Word_Search = new ui::Edit(Panel1, "Word_Search");
    Word_Search->setBounds(294, 6, 300, 22);
    B_Pesquisa = new ui::SpeedButton(Panel1, "B_Pesquisa", "&Pesquisar");
    B_Pesquisa->setBounds(600, 5, 96, 24);
    RadioMaiuscula = new ui::RadioButton(Panel1, "RadioMaiuscula", "&Maiúsculas");
    RadioMaiuscula->setBounds(6, 36, 100, 20);
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new ui::RadioButton(Panel1, "RadioMinuscula", "Mi&núsculas");
    RadioMinuscula->setBounds(110, 36, 100, 20);
    RadioIdentico = new ui::RadioButton(Panel1, "RadioIdentico", "&Idêntico");
    RadioIdentico->setBounds(214, 36, 100, 20);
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

TF_PesquisaGlobal2::~TF_PesquisaGlobal2() { pesquisa::liberaComponentes(this); }

std::string TF_PesquisaGlobal2::Predicado(const std::string& operador, const std::string& valor) {
    return pesquisa::predicado(operador, valor).texto;
}

void TF_PesquisaGlobal2::abreQuery() {
    Query->open();
    if (DBGrid1->columnCount() == 0) DBGrid1->createColumnsFromFields();
}

platform::Variant TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField, int DefaultField,
                                          int DefaultOperator, pgStyle Style) {
    struct Fecha {
        db::Query* q;
        ~Fecha() { q->close(); }
    } fecha{Query};

    Query->close();
    Query->sql().setText("SELECT * FROM (\n" + SQL + "\n)\n" + pesquisa::kMarcaWhere + "\n" + pesquisa::kMarcaOrderBy);
    DBGrid1->clearColumns();
    abreQuery();

    if (Style == pgWordSearch) {
        B_Pesquisa->setVisible(true);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);
        ComboBox1->setItems(Query->fieldNames());
        ComboBox1->setItemIndex(DefaultField >= 1 && DefaultField <= ComboBox1->count() ? DefaultField - 1 : -1);
        ComboBox2->setItemIndex(DefaultOperator >= 1 && DefaultOperator <= ComboBox2->count() ? DefaultOperator - 1 : -1);
    } else {
        B_Pesquisa->setVisible(false);
        Panel1->setVisible(false);
        Pesquisar1->setEnabled(false);
    }

    platform::Variant resultado;
    if (showModal() == ui::mrOk) resultado = pesquisa::valorCampo(*Query, ResultField - 1);
    return resultado;
}

void TF_PesquisaGlobal2::FormShow() {
    Form::FormShow();
    if (Panel1->isVisibleTo(this) && Word_Search->isEnabled()) Word_Search->setFocus();
    else DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::B_OKClick() { setModalResult(ui::mrOk); }

void TF_PesquisaGlobal2::B_CancelaClick() { setModalResult(ui::mrCancel); }

void TF_PesquisaGlobal2::DBGrid1DblClick() { B_OKClick(); }

void TF_PesquisaGlobal2::Localizar1Click() {
    B_PesquisaClick();
    if (DBGrid1->canFocus()) DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::B_PesquisaClick() {
    if (!Pesquisar1->isEnabled()) return;  // list only: no search
    ui::CursorGuard ampulheta;
    const pesquisa::Caixa caixa = RadioMinuscula->checked() ? pesquisa::Caixa::Minusculas
                                  : RadioIdentico->checked() ? pesquisa::Caixa::Identico
                                                             : pesquisa::Caixa::Maiusculas;
    const std::string coluna = ComboBox1->itemIndex() >= 0 ? ComboBox1->text() : std::string();
    const pesquisa::Comparacao comparacao =
        pesquisa::predicado(ComboBox2->text(), pesquisa::textoNaCaixa(Word_Search->text(), caixa));
    pesquisa::aplicaCondicao(*Query, pesquisa::expressaoColuna(coluna, caixa), comparacao);
    abreQuery();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(ui::GridColumn& coluna) {
    if (!Query->active() || coluna.fieldName().empty()) return;
    ui::CursorGuard ampulheta;
    pesquisa::aplicaOrdem(*Query, coluna.fieldName());
    abreQuery();
}
