#include "framework/pesquisaglobal5.h"

#include <QPointer>
#include <QString>

#include <climits>

#include "platform/core/errors.h"
#include "platform/ui/application.h"

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace ui = platform::ui;
namespace db = platform::db;

// ---- shared by the dialogs with a search bar ----

namespace pesquisa {

std::string apara(std::string_view texto) {
    size_t a = 0, b = texto.size();
    while (a < b && static_cast<unsigned char>(texto[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(texto[b - 1]) <= ' ') --b;
    return std::string(texto.substr(a, b - a));
}

bool igualSemCaixa(std::string_view a, std::string_view b) {
    return ui::qs(a).compare(ui::qs(b), Qt::CaseInsensitive) == 0;
}

Comparacao predicado(const std::string& operador, const std::string& valor) {
    const std::string v = apara(valor);
    const std::string p = std::string(":") + kParametro + " ";
    if (operador == "Contendo") return {"LIKE " + p, "%" + v + "%"};
    if (operador == "Iniciado") return {"LIKE " + p, v + "%"};
    if (operador == "Finalizado") return {"LIKE " + p, "%" + v};
    // Only the operators of the list reach the statement.
    static const char* const operadores[] = {"=", "<", "<=", ">", ">=", "<>"};
    for (const char* o : operadores)
        if (operador == o) return {operador + " " + p, v};
    throw platform::Error("Operador de pesquisa inválido: " + operador);
}

std::string colunaEntreAspas(std::string_view coluna) {
    std::string r = "\"";
    for (char c : coluna) {
        r += c;
        if (c == '"') r += '"';
    }
    return r + "\"";
}

std::string expressaoColuna(std::string_view coluna, Caixa caixa) {
    switch (caixa) {
    case Caixa::Maiusculas: return "Upper(" + colunaEntreAspas(coluna) + ")";
    case Caixa::Minusculas: return "Lower(" + colunaEntreAspas(coluna) + ")";
    case Caixa::Identico: break;
    }
    return colunaEntreAspas(coluna);
}

std::string textoNaCaixa(const std::string& texto, Caixa caixa) {
    // The database's Upper/Lower change accented letters too, so the text does the same:
    // "ação" finds "AÇÃO".
    switch (caixa) {
    case Caixa::Maiusculas: return ui::ss(ui::qs(texto).toUpper());
    case Caixa::Minusculas: return ui::ss(ui::qs(texto).toLower());
    case Caixa::Identico: break;
    }
    return texto;
}

namespace {
int ultimaLinhaCom(const db::SqlLines& sql, std::string_view marca) {
    for (int i = sql.count() - 1; i >= 0; --i)
        if (sql[i].find(marca) != std::string::npos) return i;
    return -1;
}
}  // namespace

void aplicaCondicao(db::Query& query, const std::string& expressao, const Comparacao& comparacao) {
    std::vector<std::string> linhas = query.sql().lines();
    db::SqlLines copia;
    copia.assign(linhas);
    const int w = ultimaLinhaCom(copia, kMarcaWhere);
    const int o = ultimaLinhaCom(copia, kMarcaOrderBy);
    if (w < 0 || o < w) throw platform::Error("A consulta da pesquisa não tem as marcas de cláusula.");
    linhas.erase(linhas.begin() + w, linhas.begin() + o);
    linhas.insert(linhas.begin() + w, {kMarcaWhere, "WHERE " + expressao + " " + comparacao.texto});
    query.close();
    query.sql().assign(linhas);
    query.paramByName(kParametro).setAsString(comparacao.valor);
}

void aplicaOrdem(db::Query& query, std::string_view coluna) {
    std::vector<std::string> linhas = query.sql().lines();
    db::SqlLines copia;
    copia.assign(linhas);
    const int o = ultimaLinhaCom(copia, kMarcaOrderBy);
    if (o >= 0) linhas.erase(linhas.begin() + o, linhas.end());
    linhas.push_back(kMarcaOrderBy);
    linhas.push_back("ORDER BY " + colunaEntreAspas(coluna));
    // The search value stays bound: the lines keep the parameter's value by name.
    query.close();
    query.sql().assign(linhas);
}

void liberaComponentes(QObject* janela) {
    std::vector<QPointer<QObject>> filhos;
    for (QObject* c : janela->children()) filhos.emplace_back(c);
    for (auto& c : filhos)
        if (c) delete c.data();
}

platform::Variant valorCampo(db::Query& query, int indice) {
    if (!query.active() || query.isEmpty()) return {};
    platform::Variant v = query.fields(indice).value();
    if (v.type() == platform::VarType::Int64) {
        const std::int64_t n = v.asInt64();
        if (n >= INT_MIN && n <= INT_MAX) return platform::Variant(static_cast<int>(n));
    }
    return v;
}

}  // namespace pesquisa

// ---- TF_PesquisaGlobal5 ----

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* owner) : Form(owner, "F_PesquisaGlobal5") {
    setCaption("Pesquisa ");
    setClientSize(540, 438);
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
    ComboBox1->setBounds(6, 6, 150, 22);
    ComboBox2 = new ui::ComboBox(Panel1, "ComboBox2");
    ComboBox2->setBounds(160, 6, 90, 22);
    ComboBox2->setItems({"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"});
    Word_Search = new ui::Edit(Panel1, "Word_Search");
    Word_Search->setBounds(254, 6, 190, 22);
    B_Localiza = new ui::SpeedButton(Panel1, "B_Localiza", "&Localizar");
    B_Localiza->setBounds(450, 5, 84, 24);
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
    Localizar1 = PopupMenu1->add("Localizar1", "&Localizar", "F3");
    Localizar1->onClick = [this] { B_LocalizaClick(); };
    Cancela1 = PopupMenu1->add("Cancela1", "Cancela", "Esc");
    Cancela1->onClick = [this] { B_CancelaClick(); };
    PopupMenu1->attachTo(DBGrid1);
    PopupMenu2 = new ui::PopupMenu(Word_Search, "PopupMenu2");
    Localizar2 = PopupMenu2->add("Localizar2", "Localizar");
    Localizar2->onClick = [this] { Localizar2Click(); };
    PopupMenu2->attachTo(Word_Search);
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() { pesquisa::liberaComponentes(this); }

std::string TF_PesquisaGlobal5::Predicado(const std::string& operador, const std::string& valor) {
    return pesquisa::predicado(operador, valor).texto;
}

void TF_PesquisaGlobal5::abreQuery() {
    Query->open();
    if (DBGrid1->columnCount() == 0) DBGrid1->createColumnsFromFields();
    for (int i = 0; i < DBGrid1->columnCount(); ++i) {
        ui::GridColumn* c = DBGrid1->column(i);
        if (pesquisa::igualSemCaixa(c->fieldName(), "ROWID")) c->setVisible(false);
    }
}

platform::Variant TF_PesquisaGlobal5::Open(const std::string& SQL, int ResultField, int DefaultField,
                                          int DefaultOperator, pgStyle Style, const std::string& OrderField) {
    struct Fecha {
        db::Query* q;
        ~Fecha() { q->close(); }
    } fecha{Query};

    Query->close();
    std::vector<std::string> linhas{"SELECT * FROM (", SQL, ")", pesquisa::kMarcaWhere, pesquisa::kMarcaOrderBy};
    const std::string ordem = pesquisa::apara(OrderField);
    if (!ordem.empty()) linhas.push_back("ORDER BY " + pesquisa::colunaEntreAspas(ordem));
    Query->sql().setText([&] {
        std::string t;
        for (size_t i = 0; i < linhas.size(); ++i) t += (i ? "\n" : "") + linhas[i];
        return t;
    }());
    DBGrid1->clearColumns();
    abreQuery();

    focoPesquisa_ = false;
    if (Style == pgWordSearch) {
        B_Localiza->setVisible(true);
        Panel1->setVisible(true);
        Localizar1->setEnabled(true);
        ComboBox1->setItems(Query->fieldNames());
        ComboBox1->setItemIndex(DefaultField >= 1 && DefaultField <= ComboBox1->count() ? DefaultField - 1 : -1);
        ComboBox2->setItemIndex(DefaultOperator >= 1 && DefaultOperator <= ComboBox2->count() ? DefaultOperator - 1 : -1);
        for (int i = ComboBox1->count() - 1; i >= 0; --i)
            if (pesquisa::igualSemCaixa(ui::ss(ComboBox1->itemText(i)), "ROWID")) ComboBox1->removeItem(i);
        focoPesquisa_ = true;
    } else {
        B_Localiza->setVisible(false);
        Panel1->setVisible(false);
        Localizar1->setEnabled(false);
    }

    platform::Variant resultado;
    if (showModal() == ui::mrOk) resultado = pesquisa::valorCampo(*Query, ResultField - 1);
    return resultado;
}

void TF_PesquisaGlobal5::FormShow() {
    Form::FormShow();
    if (focoPesquisa_) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::B_OKClick() { setModalResult(ui::mrOk); }

void TF_PesquisaGlobal5::B_CancelaClick() { setModalResult(ui::mrCancel); }

void TF_PesquisaGlobal5::DBGrid1DblClick() { B_OKClick(); }

void TF_PesquisaGlobal5::Word_SearchChange() { B_Localiza->setEnabled(!Word_Search->text().empty()); }

void TF_PesquisaGlobal5::Localizar2Click() {
    B_LocalizaClick();
    if (DBGrid1->canFocus()) DBGrid1->setFocus();
}

void TF_PesquisaGlobal5::B_LocalizaClick() {
    if (!Localizar1->isEnabled()) return;  // list only: no search
    ui::CursorGuard ampulheta;
    const pesquisa::Caixa caixa = RadioMinuscula->checked() ? pesquisa::Caixa::Minusculas
                                  : RadioIdentico->checked() ? pesquisa::Caixa::Identico
                                                             : pesquisa::Caixa::Maiusculas;
    const std::string coluna = ComboBox1->itemIndex() >= 0 ? ComboBox1->text() : std::string();
    const pesquisa::Comparacao comparacao =
        pesquisa::predicado(ComboBox2->text(), pesquisa::textoNaCaixa(Word_Search->text(), caixa));
    pesquisa::aplicaCondicao(*Query, pesquisa::expressaoColuna(coluna, caixa), comparacao);
    abreQuery();
    const int linhas = Query->recordCount();
    if (linhas == 1) B_OK->click();
    else if (linhas >= 2) Query->first();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(ui::GridColumn& coluna) {
    if (!Query->active() || coluna.fieldName().empty()) return;
    ui::CursorGuard ampulheta;
    const std::string campo = coluna.fieldName();
    pesquisa::aplicaOrdem(*Query, campo);
    abreQuery();
}
