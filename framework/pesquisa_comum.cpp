#include "framework/pesquisa_comum.h"

#include <QPointer>
#include <QString>

#include <climits>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/ui/application.h"

namespace ui = platform::ui;
namespace db = platform::db;

namespace pesquisa {

Comparacao predicado(const std::string& operador, const std::string& valor) {
    const std::string v(platform::text::trim(valor));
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
    case Caixa::Maiusculas:
        return "Upper(" + colunaEntreAspas(coluna) + ")";
    case Caixa::Minusculas:
        return "Lower(" + colunaEntreAspas(coluna) + ")";
    case Caixa::Identico:
        break;
    }
    return colunaEntreAspas(coluna);
}

std::string textoNaCaixa(const std::string& texto, Caixa caixa) {
    // The database's Upper/Lower change accented letters too, so the text does the same:
    // "ação" finds "AÇÃO".
    switch (caixa) {
    case Caixa::Maiusculas:
        return ui::ss(ui::qs(texto).toUpper());
    case Caixa::Minusculas:
        return ui::ss(ui::qs(texto).toLower());
    case Caixa::Identico:
        break;
    }
    return texto;
}

namespace {
int ultimaLinhaCom(const db::SqlLines& sql, std::string_view marca) {
    for (int i = sql.count() - 1; i >= 0; --i)
        if (sql[i].find(marca) != std::string::npos) return i;
    return -1;
}
} // namespace

void aplicaCondicao(db::Query& query, const std::string& expressao, const Comparacao& comparacao) {
    std::vector<std::string> linhas = query.sql().lines();
    db::SqlLines copia;
    copia.assign(linhas);
    const int w = ultimaLinhaCom(copia, kMarcaWhere);
    const int o = ultimaLinhaCom(copia, kMarcaOrderBy);
    if (w < 0 || o < w) throw platform::Error("A consulta da pesquisa não tem as marcas de cláusula.");
    linhas.erase(linhas.begin() + w, linhas.begin() + o);
    linhas.insert(linhas.begin() + w,
                  {std::string(kMarcaWhere), "WHERE " + expressao + " " + comparacao.texto});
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
    linhas.push_back(std::string(kMarcaOrderBy));
    linhas.push_back("ORDER BY " + colunaEntreAspas(coluna));
    // The search value stays bound: the lines keep the parameter's value by name.
    query.close();
    query.sql().assign(linhas);
}

void liberaComponentes(QObject* janela) {
    std::vector<QPointer<QObject>> filhos;
    for (QObject* c : janela->children())
        filhos.emplace_back(c);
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

std::string comMarcas(const std::string& cabeca, const std::string& sql, const std::string& cauda) {
    return cabeca + "\n" + sql + "\n" + cauda + "\n" + std::string(kMarcaWhere) + "\n" +
           std::string(kMarcaOrderBy);
}

void escolhePosicao(ui::ComboBox& lista, int posicao) {
    lista.setItemIndex(posicao >= 1 && posicao <= lista.count() ? posicao - 1 : -1);
}

void removeItens(ui::ComboBox& lista, std::string_view texto) {
    for (int i = lista.count() - 1; i >= 0; --i)
        if (platform::text::iequals(ui::ss(lista.itemText(i)), texto)) lista.removeItem(i);
}

} // namespace pesquisa

// ---- TF_PesquisaComum ----

namespace {
// Enter (dropped) runs `acao`.
ui::KeyPressEvent enterExecuta(ui::Event acao) {
    return [acao = std::move(acao)](char16_t& key) {
        if (key == 13) {
            key = 0;
            acao();
        }
    };
}
} // namespace

TF_PesquisaComum::TF_PesquisaComum(QWidget* owner, std::string_view nome, int largura, int altura,
                                   int alturaPainel)
    : Form(owner, nome) {
    setCaption("Pesquisa ");
    setClientSize(largura, altura);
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
    Panel1->setFixedHeight(alturaPainel);
}

TF_PesquisaComum::~TF_PesquisaComum() {
    pesquisa::liberaComponentes(this);
}

void TF_PesquisaComum::criaCampoPesquisa(int x, int largura, ui::Event localizar) {
    Word_Search = new ui::Edit(Panel1, "Word_Search");
    Word_Search->setBounds(x, 6, largura, 22);
    Word_Search->onKeyPress = enterExecuta(std::move(localizar));
}

void TF_PesquisaComum::criaQuery(bool cachedUpdates) {
    query_ = std::make_unique<db::Query>();
    Query = query_.get();
    Query->setName("Query");
    Query->setDatabaseName("Data_Base");
    if (cachedUpdates) Query->setCachedUpdates(true);
    DataSource1 = new ui::DataSource(this, "DataSource1", Query);
}

ui::DBGrid* TF_PesquisaComum::criaGrade(std::string_view nome) {
    grade_ = new ui::DBGrid(this, nome);
    grade_->setAlign(ui::Align::Client);
    grade_->setReadOnly(true);
    grade_->setRowSelect(true);
    grade_->onKeyPress = enterExecuta([this] { B_OKClick(); });
    return grade_;
}

ui::DBGrid* TF_PesquisaComum::criaGradeDados(std::string_view nome, ui::Event duploClique,
                                             std::function<void(ui::GridColumn&)> cliqueTitulo) {
    criaGrade(nome);
    grade_->setDataSource(DataSource1);
    grade_->onDblClick = std::move(duploClique);
    grade_->onTitleClick = std::move(cliqueTitulo);
    return grade_;
}

TF_PesquisaComum::ItensMenu TF_PesquisaComum::criaMenus(std::string_view nomeBusca,
                                                        std::string_view legendaBusca, ui::Event busca,
                                                        std::string_view nomeLocalizar, ui::Event localizar) {
    ItensMenu itens{};
    PopupMenu1 = new ui::PopupMenu(this, "PopupMenu1");
    OK1 = PopupMenu1->add("OK1", "OK");
    OK1->onClick = [this] { B_OKClick(); };
    itens.busca = PopupMenu1->add(nomeBusca, legendaBusca, "F3");
    itens.busca->onClick = std::move(busca);
    Cancela1 = PopupMenu1->add("Cancela1", "Cancela", "Esc");
    Cancela1->onClick = [this] { B_CancelaClick(); };
    PopupMenu1->attachTo(grade_);
    // Esc cancels also while the cursor is in the search field.
    if (Word_Search) Word_Search->addAction(Cancela1);
    PopupMenu2 = new ui::PopupMenu(Word_Search, "PopupMenu2");
    itens.localizar = PopupMenu2->add(nomeLocalizar, "Localizar");
    itens.localizar->onClick = std::move(localizar);
    PopupMenu2->attachTo(Word_Search);
    return itens;
}

void TF_PesquisaComum::abreQuery() {
    Query->open();
    if (grade_->columnCount() == 0) grade_->createColumnsFromFields();
}

void TF_PesquisaComum::focaGrade() {
    if (grade_->canFocus()) grade_->setFocus();
}

void TF_PesquisaComum::B_OKClick() {
    setModalResult(ui::mrOk);
}

void TF_PesquisaComum::B_CancelaClick() {
    setModalResult(ui::mrCancel);
}

// ---- TF_PesquisaColunas ----

std::string TF_PesquisaColunas::Predicado(const std::string& operador, const std::string& valor) {
    return pesquisa::predicado(operador, valor).texto;
}

void TF_PesquisaColunas::criaBarra(const Barra& barra, ui::Event busca, ui::Event localizar,
                                   ui::Event mudou) {
    ComboBox1 = new ui::ComboBox(Panel1, "ComboBox1");
    ComboBox1->setBounds(barra.colunaX, 6, barra.colunaLargura, 22);
    ComboBox2 = new ui::ComboBox(Panel1, "ComboBox2");
    ComboBox2->setBounds(barra.operadorX, 6, barra.operadorLargura, 22);
    ComboBox2->setItems(barra.operadores);
    criaCampoPesquisa(barra.campoX, barra.campoLargura, std::move(localizar));
    botaoBusca_ = new ui::SpeedButton(Panel1, barra.nomeBotao, barra.legendaBotao);
    botaoBusca_->setBounds(barra.botaoX, 5, barra.botaoLargura, 24);
    if (barra.localiza) {
        botaoBusca_->setHint("Localiza um registro");
        botaoBusca_->setEnabled(false);
    }
    RadioMaiuscula = new ui::RadioButton(Panel1, "RadioMaiuscula", "&Maiúsculas");
    RadioMaiuscula->setBounds(6, 36, 100, 20);
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new ui::RadioButton(Panel1, "RadioMinuscula", "Mi&núsculas");
    RadioMinuscula->setBounds(110, 36, 100, 20);
    RadioIdentico = new ui::RadioButton(Panel1, "RadioIdentico", "&Idêntico");
    RadioIdentico->setBounds(214, 36, 100, 20);
    botaoBusca_->onClick = std::move(busca);
    if (mudou) Word_Search->onChange = std::move(mudou);
}

TF_PesquisaColunas::Condicao TF_PesquisaColunas::condicaoDaBarra() const {
    const pesquisa::Caixa caixa = RadioMinuscula->checked()  ? pesquisa::Caixa::Minusculas
                                  : RadioIdentico->checked() ? pesquisa::Caixa::Identico
                                                             : pesquisa::Caixa::Maiusculas;
    const std::string coluna = ComboBox1->itemIndex() >= 0 ? ComboBox1->text() : std::string();
    pesquisa::Comparacao comparacao =
        pesquisa::predicado(ComboBox2->text(), pesquisa::textoNaCaixa(Word_Search->text(), caixa));
    return {pesquisa::expressaoColuna(coluna, caixa), std::move(comparacao)};
}

void TF_PesquisaColunas::aplicaBarra() {
    const Condicao condicao = condicaoDaBarra();
    pesquisa::aplicaCondicao(*Query, condicao.expressao, condicao.comparacao);
    abreQuery();
}

platform::Variant TF_PesquisaColunas::abreLista(const std::string& SQL, int ResultField, int DefaultField,
                                                int DefaultOperator, pgStyle Style, const std::string& ordem,
                                                const platform::db::Params& valores) {
    pesquisa::FechaAoSair fecha{Query};

    Query->close();
    std::string sql = pesquisa::comMarcas("SELECT * FROM (", SQL, ")");
    if (!ordem.empty()) sql += "\nORDER BY " + pesquisa::colunaEntreAspas(ordem);
    Query->sql().setText(sql);
    for (int i = 0; i < valores.count(); ++i)
        Query->paramByName(valores[i].name()).setValue(valores[i].value());
    grade_->clearColumns();
    abreQuery();

    const bool comBusca = Style == pgWordSearch;
    botaoBusca_->setVisible(comBusca);
    Panel1->setVisible(comBusca);
    itemBusca_->setEnabled(comBusca);
    if (comBusca) {
        ComboBox1->setItems(Query->fieldNames());
        pesquisa::escolhePosicao(*ComboBox1, DefaultField);
        pesquisa::escolhePosicao(*ComboBox2, DefaultOperator);
    }
    barraPreparada(comBusca);

    platform::Variant resultado;
    if (showModal() == ui::mrOk) resultado = pesquisa::valorCampo(*Query, ResultField - 1);
    return resultado;
}

void TF_PesquisaColunas::ordenaPelaColuna(ui::GridColumn& coluna) {
    if (!Query->active() || coluna.fieldName().empty()) return;
    ui::CursorGuard ampulheta;
    pesquisa::aplicaOrdem(*Query, coluna.fieldName());
    abreQuery();
}

void TF_PesquisaColunas::concluiBusca() {
    const int linhas = Query->recordCount();
    if (linhas == 1)
        B_OK->click();
    else if (linhas >= 2)
        Query->first();
}

void TF_PesquisaColunas::focaAoMostrar() {
    if (focoPesquisa_) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        grade_->setFocus();
    }
}
