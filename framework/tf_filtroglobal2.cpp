#include "framework/tf_filtroglobal2.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "framework/basewindows_common.h"
#include "platform/core/datetime.h"
#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/params.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

using namespace platform::ui;
using platform::Variant;
using platform::db::FieldType;
using platform::db::Query;

namespace filtro {

namespace {

enum class Valor { Um, Inicio, Fim, Contem, Entre, Lista, Nenhum };

struct Operador {
    const char* nome;
    const char* sql;
    Valor valor;
};

const Operador kOperadores[] = {
    {"CONTENDO", "LIKE", Valor::Contem}, {"DENTRO", "IN", Valor::Lista},
    {"DIFERENTE", "<>", Valor::Um},      {"ENTRE", "BETWEEN", Valor::Entre},
    {"FINALIZADO", "LIKE", Valor::Fim},  {"IGUAL", "=", Valor::Um},
    {"INICIADO", "LIKE", Valor::Inicio}, {"MAIOR", ">", Valor::Um},
    {"MAIOR IGUAL", ">=", Valor::Um},    {"MENOR", "<", Valor::Um},
    {"MENOR IGUAL", "<=", Valor::Um},    {"NULO", "IS NULL", Valor::Nenhum},
};

const Operador* achaOperador(const std::string& nome) {
    for (const Operador& o : kOperadores)
        if (nome == o.nome) return &o;
    return nullptr;
}

// The value typed, bound by the class of the field: text for text fields, a date for
// date fields, for number fields the number the text reads as (the implicit conversion
// the database makes) unless the comparison is a LIKE.
Variant valorTipado(const std::string& texto, FieldType tipo, bool like) {
    switch (tipo) {
    case FieldType::DateTime: {
        std::optional<platform::DateTime> d = platform::parseDate(texto, "DD/MM/YYYY");
        if (!d) throw DataInvalida();
        return Variant(*d);
    }
    case FieldType::Integer:
    case FieldType::Float:
        if (!like) {
            if (std::optional<double> v = platform::textToFloat(texto)) return Variant(*v);
        }
        return Variant(texto);
    default:
        return Variant(texto);
    }
}

} // namespace

DataInvalida::DataInvalida() : platform::Error("Data Inválida!\n\rFormato válido : DD/MM/AAAA") {}

const std::vector<std::string>& Operadores() {
    static const std::vector<std::string> nomes = [] {
        std::vector<std::string> v;
        for (const Operador& o : kOperadores)
            v.emplace_back(o.nome);
        return v;
    }();
    return nomes;
}

FiltroMontado MontaFiltro(const std::vector<std::string>& sql, const std::vector<Criterio>& criterios,
                          const std::vector<CampoFiltro>& campos,
                          const std::vector<std::string>& nomesOcupados) {
    FiltroMontado m;
    m.linhas = sql;
    int w = -1, o = -1;
    for (int i = 0; i < static_cast<int>(m.linhas.size()); ++i) {
        if (m.linhas[static_cast<std::size_t>(i)].find(basewindows::kMarcaWhere) != std::string::npos) w = i;
        if (m.linhas[static_cast<std::size_t>(i)].find(basewindows::kMarcaOrderBy) != std::string::npos)
            o = i;
    }
    // A marker on the first line counts as absent.
    if (o > 0) {
        m.ordenacao.assign(m.linhas.begin() + o, m.linhas.end());
        m.linhas.erase(m.linhas.begin() + o, m.linhas.end());
    }
    if (w > 0 && w < static_cast<int>(m.linhas.size())) m.linhas.erase(m.linhas.begin() + w, m.linhas.end());

    std::set<std::string> ocupados;
    for (const std::string& n : nomesOcupados)
        ocupados.insert(platform::text::upper(n));
    int sequencia = 0;
    auto novoParametro = [&](Variant valor) {
        std::string nome;
        do
            nome = "FILTRO_" + std::to_string(++sequencia);
        while (ocupados.count(nome));
        m.parametros.push_back({nome, std::move(valor)});
        return ":" + nome;
    };

    for (std::size_t k = 0; k < criterios.size(); ++k) {
        const Criterio& c = criterios[k];
        const std::string nomeCampo(platform::text::trim(c.campo));
        const auto campo = std::find_if(campos.begin(), campos.end(), [&](const CampoFiltro& f) {
            return platform::text::upper(f.nome) == platform::text::upper(nomeCampo);
        });
        if (campo == campos.end())
            throw platform::Error("Campo desconhecido no critério de seleção: " + nomeCampo);
        const Operador* op = achaOperador(platform::text::upper(platform::text::trim(c.operador)));
        if (!op)
            throw platform::Error("Operador desconhecido no critério de seleção: " +
                                  std::string(platform::text::trim(c.operador)));
        std::string conector;
        if (k == 0) {
            m.linhas.emplace_back(basewindows::kMarcaWhere);
            m.linhas.emplace_back("WHERE ");
        } else {
            const std::string con = platform::text::upper(platform::text::trim(c.conector));
            if (con == "E")
                conector = "AND";
            else if (con == "OU")
                conector = "OR";
            else
                throw platform::Error("Conector desconhecido no critério de seleção: " +
                                      std::string(platform::text::trim(c.conector)));
        }
        const bool like = std::string_view(op->sql) == "LIKE";
        const std::string v1(platform::text::trim(c.valor1));
        std::string valor;
        switch (op->valor) {
        case Valor::Um:
            valor = novoParametro(valorTipado(v1, campo->tipo, false));
            break;
        case Valor::Inicio:
            valor = novoParametro(valorTipado(v1 + "%", campo->tipo, like));
            break;
        case Valor::Fim:
            valor = novoParametro(valorTipado("%" + v1, campo->tipo, like));
            break;
        case Valor::Contem:
            valor = novoParametro(valorTipado("%" + v1 + "%", campo->tipo, like));
            break;
        case Valor::Entre:
            valor = novoParametro(valorTipado(v1, campo->tipo, false));
            valor += " AND " + novoParametro(valorTipado(std::string(platform::text::trim(c.valor2)),
                                                         campo->tipo, false));
            break;
        case Valor::Lista: {
            std::string lista;
            std::size_t inicio = 0;
            while (true) {
                const std::size_t virgula = v1.find(',', inicio);
                const std::string item(platform::text::trim(std::string_view(v1).substr(
                    inicio, virgula == std::string::npos ? std::string::npos : virgula - inicio)));
                if (!lista.empty()) lista += ", ";
                lista += novoParametro(valorTipado(item, campo->tipo, false));
                if (virgula == std::string::npos) break;
                inicio = virgula + 1;
            }
            valor = "(" + lista + ")";
            break;
        }
        case Valor::Nenhum:
            break;
        }
        m.linhas.push_back(conector + "  " + basewindows::NomeEntreAspas(nomeCampo) + " " + op->sql + " " +
                           valor);
    }
    return m;
}

} // namespace filtro

// ---------------------------------------------------------------- dialog

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget* owner, std::string_view name) : Form(owner, name) {
    setCaption("Filtro");
    setBorderStyle(BorderStyle::Single);
    setBorderIcons({true, false, false});
    setPosition(FormPosition::ScreenCenter);
    setKeyPreview(true);
    setClientSize(640, 360);

    const auto barra = basewindows::CriaBarraFerramentas(this);
    Panel_ToolBar = barra.Panel_ToolBar;
    ToolBar1 = barra.ToolBar1;
    B_OK = basewindows::CriaBotao(ToolBar1, "B_OK", "&OK", "Aplicar o filtro");
    B_Cancela = basewindows::CriaBotao(ToolBar1, "B_Cancela", "&Cancela", "Cancelar");

    criterio_ = std::make_unique<Query>();
    Q_Criterio = criterio_.get();
    updCriterio_ = basewindows::PreparaCriterios(*Q_Criterio, "Q_Criterio");
    Upd_Criterio = updCriterio_.get();
    Q_Criterio->afterInsert = [this](Query& q) { Q_CriterioAfterInsert(q); };
    teste_ = std::make_unique<Query>();
    QryTeste = teste_.get();
    QryTeste->setName("QryTeste");
    QryTeste->setDatabaseName("Data_Base");
    DS_Criterio = new DataSource(this, "DS_Criterio", Q_Criterio);

    Panel2 = new Panel(this, "Panel2");
    Panel2->resize(width(), 44);
    Panel2->setAlign(Align::Top);
    auto* l0 = new Label(Panel2, "Label4", "Critério de Seleção");
    l0->setBounds(8, 4, 200, 16);
    auto* l1 = new Label(Panel2, "Label1", "Campo");
    l1->setBounds(60, 24, 60, 16);
    auto* l2 = new Label(Panel2, "Label2", "Operador");
    l2->setBounds(250, 24, 60, 16);
    auto* l3 = new Label(Panel2, "Label3", "Valor");
    l3->setBounds(370, 24, 60, 16);
    DBNavigator1 = new DBNavigator(Panel2, "DBNavigator1");
    DBNavigator1->setDataSource(DS_Criterio);
    DBNavigator1->setVisibleButtons({platform::ui::NavButton::Insert, platform::ui::NavButton::Delete});
    DBNavigator1->confirmDelete = false;
    DBNavigator1->setBounds(560, 4, 70, 24);

    // The row being edited.
    Panel_Criterio = new Panel(this, "Panel_Criterio");
    Panel_Criterio->resize(width(), 32);
    Panel_Criterio->setAlign(Align::Top);
    DBComboBox3 = new DBComboBox(Panel_Criterio, "DBComboBox3");
    DBComboBox3->setItems({"E", "OU"});
    DBComboBox3->setDataSource(DS_Criterio);
    DBComboBox3->setDataField("CONECTOR");
    DBComboBox3->setBounds(8, 4, 48, 22);
    DBComboBox1 = new DBComboBox(Panel_Criterio, "DBComboBox1");
    DBComboBox1->setDataSource(DS_Criterio);
    DBComboBox1->setDataField("CAMPO");
    DBComboBox1->setBounds(60, 4, 186, 22);
    DBComboBox2 = new DBComboBox(Panel_Criterio, "DBComboBox2");
    DBComboBox2->setItems(filtro::Operadores());
    DBComboBox2->setSorted(true);
    DBComboBox2->setDataSource(DS_Criterio);
    DBComboBox2->setDataField("OPERADOR");
    DBComboBox2->setBounds(250, 4, 116, 22);
    DBEdit1 = new DBEdit(Panel_Criterio, "DBEdit1");
    DBEdit1->setDataSource(DS_Criterio);
    DBEdit1->setDataField("VALOR1");
    DBEdit1->setBounds(370, 4, 130, 22);
    DBEdit1->setCursor(Qt::IBeamCursor);
    DBEdit2 = new DBEdit(Panel_Criterio, "DBEdit2");
    DBEdit2->setDataSource(DS_Criterio);
    DBEdit2->setDataField("VALOR2");
    DBEdit2->setBounds(504, 4, 130, 22);
    DBEdit2->setCursor(Qt::ForbiddenCursor);

    // Every criteria row, 8 to a page.
    DBCtrlGrid1 = new DBGrid(this, "DBCtrlGrid1");
    DBCtrlGrid1->setAlign(Align::Client);
    DBCtrlGrid1->setDataSource(DS_Criterio);
    DBCtrlGrid1->setReadOnly(true);
    DBCtrlGrid1->addColumn("DBCtrlGrid1CONECTOR", "Conector", "CONECTOR", 60);
    DBCtrlGrid1->addColumn("DBCtrlGrid1CAMPO", "Campo", "CAMPO", 180);
    DBCtrlGrid1->addColumn("DBCtrlGrid1OPERADOR", "Operador", "OPERADOR", 110);
    DBCtrlGrid1->addColumn("DBCtrlGrid1VALOR1", "Valor", "VALOR1", 130);
    DBCtrlGrid1->addColumn("DBCtrlGrid1VALOR2", "Valor", "VALOR2", 130);

    B_OK->onClick = [this] { B_OK1Click(); };
    B_Cancela->onClick = [this] { B_Cancela1Click(); };
    DBEdit1->onClick = [this] { DBEdit1Click(); };
    DBEdit1->onEnter = [this] { DBEdit1Click(); };
    DBEdit2->onClick = [this] { DBEdit2Click(); };
    DBEdit2->onDblClick = [this] { DBEdit2Click(); };
    DBEdit2->onEnter = [this] { DBEdit2Click(); };
    DBComboBox2->onChange = [this] { DBComboBox2Change(); };
}

TF_FiltroGlobal2::~TF_FiltroGlobal2() = default;

void TF_FiltroGlobal2::B_OK1Click() {
    setActiveControl(nullptr);
    setModalResult(mrOk);
}

void TF_FiltroGlobal2::B_Cancela1Click() {
    setModalResult(mrCancel);
}

void TF_FiltroGlobal2::Q_CriterioAfterInsert(Query& DataSet) {
    DataSet.fieldByName("CONECTOR").setAsString("E");
    DataSet.fieldByName("OPERADOR").setAsString("IGUAL");
    if (DBComboBox1->text().empty()) DataSet.fieldByName("CAMPO").setAsString(CampoDefault);
}

void TF_FiltroGlobal2::DBEdit1Click() {
    const bool nulo = DBComboBox2->text() == "NULO";
    DBEdit1->setReadOnly(nulo);
    DBEdit1->setCursor(nulo ? Qt::ForbiddenCursor : Qt::IBeamCursor);
}

void TF_FiltroGlobal2::DBEdit2Click() {
    const bool entre = DBComboBox2->text() == "ENTRE";
    DBEdit2->setReadOnly(!entre);
    DBEdit2->setCursor(entre ? Qt::IBeamCursor : Qt::ForbiddenCursor);
}

void TF_FiltroGlobal2::DBComboBox2Change() {
    if (!Q_Criterio->active() || Q_Criterio->isEmpty()) return;
    const std::string op = DBComboBox2->text();
    if (op == "NULO") Q_Criterio->fieldByName("VALOR1").clear();
    if (op != "ENTRE") Q_Criterio->fieldByName("VALOR2").clear();
    DBEdit1Click();
    DBEdit2Click();
}

void TF_FiltroGlobal2::FormKeyPress(char16_t& Key) {
    navigateOnEnter(Key, true);
}

std::vector<filtro::Criterio> TF_FiltroGlobal2::LeCriterios() {
    std::vector<filtro::Criterio> out;
    if (!Q_Criterio->active()) return out;
    if (Q_Criterio->state() == platform::db::DataSetState::Edit ||
        Q_Criterio->state() == platform::db::DataSetState::Insert)
        Q_Criterio->post();
    Q_Criterio->first();
    while (!Q_Criterio->eof()) {
        out.push_back(
            {Q_Criterio->fieldByName("CONECTOR").asString(), Q_Criterio->fieldByName("CAMPO").asString(),
             Q_Criterio->fieldByName("OPERADOR").asString(), Q_Criterio->fieldByName("VALOR1").asString(),
             Q_Criterio->fieldByName("VALOR2").asString()});
        Q_Criterio->next();
    }
    return out;
}

bool TF_FiltroGlobal2::ValidaSQLFiltro(Query& Query, const std::vector<filtro::Parametro>& parametros) {
    Query.sql().add(Q_Criterio->active() && !Q_Criterio->isEmpty() ? "AND 1 = 0" : "WHERE 1 = 0");
    for (std::size_t i = 0; i < ParametersValues.size() && i < nomesParametros_.size(); ++i)
        if (platform::db::Param* p = Query.params().findParam(nomesParametros_[i]))
            p->setValue(ParametersValues[i]);
    for (const filtro::Parametro& p : parametros)
        Query.paramByName(p.nome).setValue(p.valor);
    try {
        Query.open();
    } catch (...) {
    }
    const bool ok = Query.active();
    Query.close();
    return ok;
}

void TF_FiltroGlobal2::Filtro(Query& MTable) {
    // 1. The fields of the query.
    std::vector<filtro::CampoFiltro> campos;
    std::vector<std::string> nomes;
    for (int i = 0; i < MTable.fieldCount(); ++i) {
        campos.push_back({MTable.fields(i).fieldName(), MTable.fields(i).dataType()});
        nomes.push_back(MTable.fields(i).fieldName());
    }
    DBComboBox1->setItems(nomes);
    CampoDefault = nomes.empty() ? std::string() : nomes.front();

    // 2. The query's own parameters keep their values.
    const platform::db::Params proprios = MTable.params();
    std::vector<std::string> ocupados;
    ParametersValues.clear();
    nomesParametros_.clear();
    for (int i = 0; i < MTable.paramCount(); ++i) {
        const platform::db::Param& p = MTable.params()[i];
        ocupados.push_back(p.name());
        ParametersValues.push_back(p.value());
        nomesParametros_.push_back(p.name());
    }
    struct Limpa {
        std::vector<Variant>& v;
        ~Limpa() { v.clear(); }
    } limpa{ParametersValues};

    // 3, 4. The dialog.
    const std::vector<std::string> linhasOriginais = MTable.sql().lines();
    if (!Q_Criterio->active()) Q_Criterio->open();
    Q_Criterio->first();
    OK = false;
    if (showModal() != mrOk) return;

    // 5 - 8. The statement with the new conditions.
    filtro::FiltroMontado montado;
    try {
        montado = filtro::MontaFiltro(linhasOriginais, LeCriterios(), campos, ocupados);
    } catch (const filtro::DataInvalida& e) {
        messageDlg(e.what(), MsgKind::Error, Buttons::Ok);
        throw platform::Abort();
    } catch (const platform::Error&) {
        messageDlg("Erro no Critério de Seleção!", MsgKind::Error, Buttons::Ok);
        return;
    }

    // 9. Test it.
    QryTeste->close();
    QryTeste->sql().assign(montado.linhas);
    if (!ValidaSQLFiltro(*QryTeste, montado.parametros)) {
        messageDlg("Erro no Critério de Seleção!", MsgKind::Error, Buttons::Ok);
        return;
    }

    // 10. Apply it: the query's own parameters by name, then the filter's.
    auto atribui = [&](const std::vector<std::string>& linhas, bool comFiltro) {
        MTable.close();
        MTable.sql().assign(linhas);
        platform::db::assignParams(MTable, proprios);
        if (comFiltro)
            for (const filtro::Parametro& p : montado.parametros)
                MTable.paramByName(p.nome).setValue(p.valor);
    };
    std::vector<std::string> completo = montado.linhas;
    completo.insert(completo.end(), montado.ordenacao.begin(), montado.ordenacao.end());
    atribui(completo, true);
    try {
        MTable.open();
    } catch (...) {
        // The list keeps its statement and rows.
        atribui(linhasOriginais, false);
        try {
            MTable.open();
        } catch (...) {
        }
        throw;
    }
    OK = true;
}

void InstalaFiltroGlobal2() {
    TF_EntryGrid5::CriaFiltroGlobal2 = [](TF_EntryGrid5& owner) -> IFiltroGlobal2* {
        return Form::create<TF_FiltroGlobal2>(&owner);
    };
}
