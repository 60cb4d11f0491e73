#include "framework/u_obrix.h"

#include "framework/datamodule_library.h"

#include <QAbstractItemView>
#include <QImage>
#include <QWidget>

#include <cctype>
#include <cmath>
#include <vector>

#include "platform/core/decimal.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/db/db.h"
#include "platform/db/sqlfiles.h"
#include "platform/ui/controls.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grid.h"

OBX_SQL_CATALOG(framework);

bool LogAuditoriaAtivo = false;
constinit std::string NomeFormAtual;
constinit std::string CaminhoAplicacao;
constinit std::string ShortDateFormat = "dd/mm/yyyy";

const std::array<std::string_view, 12> MesesAno = {"Janeiro",  "Fevereiro", "Março",    "Abril",
                                                   "Maio",     "Junho",     "Julho",    "Agosto",
                                                   "Setembro", "Outubro",   "Novembro", "Dezembro"};
const std::array<std::string_view, 3> TiposMovimento = {"Expedição", "Receção", "Devolução"};

namespace {

using platform::Variant;
using platform::VarType;
using platform::db::Query;

// A plain Oracle identifier: a letter, then letters, digits, "_", "$" or "#", at most 128
// characters; with `partes` = 2 it may be qualified by its schema ("SCHEMA.NAME").
bool identificador(std::string_view s, int partes) {
    for (int parte = 1;; ++parte) {
        const std::size_t ponto = s.find('.');
        const std::string_view nome = s.substr(0, ponto);
        if (nome.empty() || nome.size() > 128 || !std::isalpha(static_cast<unsigned char>(nome.front())))
            return false;
        for (const char ch : nome) {
            const unsigned char c = static_cast<unsigned char>(ch);
            if (!std::isalnum(c) && c != '_' && c != '$' && c != '#') return false;
        }
        if (ponto == std::string_view::npos) return true;
        if (parte == partes) return false;
        s.remove_prefix(ponto + 1);
    }
}

// The statements whose text carries a configuration column or a sequence chosen at run time.
enum class ComNome { ColunaConfig, Sequencia };
std::string SqlComNome(ComNome tipo, std::string_view nome) {
    const std::string valido = NomeSql(nome, tipo == ComNome::Sequencia ? 2 : 1);
    switch (tipo) {
    case ComNome::ColunaConfig:
        return "SELECT " + valido + " FROM OBRIX.CONFIG_OBRIX";
    case ComNome::Sequencia:
        return "SELECT " + valido + ".NEXTVAL SEQUENCIAL FROM DUAL";
    }
    return {};
}

// The short date format as an Oracle-style mask for platform::formatDate.
std::string mascaraData() {
    std::string m;
    for (char c : ShortDateFormat)
        m += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return m;
}

std::unique_ptr<Query> novaQuery() {
    auto q = std::make_unique<Query>();
    q->setDatabaseName(kDataBase);
    return q;
}

} // namespace

std::string NomeSql(std::string_view nome, int partes) {
    if (!identificador(nome, partes))
        throw platform::db::DatabaseError(platform::db::ora::InvalidIdentifier,
                                          "\"" + std::string(nome) + "\": invalid identifier");
    return std::string(nome);
}

std::string TextoValor(const Variant& valor) {
    switch (valor.type()) {
    case VarType::Null:
        return {};
    case VarType::Date: {
        const platform::DateTime d = valor.asDateTime();
        std::string texto = platform::formatDate(d, mascaraData());
        const double fracao = d.julian() - std::floor(d.julian());
        const platform::CivilDateTime c = d.civil();
        if (fracao != 0 && (c.hour != 0 || c.minute != 0 || c.second != 0))
            texto += platform::formatDate(d, " HH24:MI:SS");
        return texto;
    }
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
        return platform::floatToText(valor.asFloat());
    default:
        return valor.asString();
    }
}

void GravaLogAuditoria(std::string& log, const std::string& acao, const std::string& form) {
    const Variant ativa = ValorConfig("ativa_log_auditoria");
    if (ativa.isNull() || !ativa.isNumeric() || ativa.asFloat() != 0) return;
    if (UsuarioAtual() == "OBRIX" || !LogAuditoriaAtivo) return;
    auto q = novaQuery();
    q->sql().setText(frameworkSql().text("log_auditoria"));
    q->paramByName("form").setAsString(form);
    q->paramByName("action").setAsString(acao);
    q->paramByName("log").setAsString(log);
    q->execSql();
}

std::string NomeEmpresa(double codigo) {
    if (codigo <= 0) return "<Todas>";
    auto q = novaQuery();
    q->sql().setText(frameworkSql().text("nome_empresa"));
    q->paramByName("empresa").setAsFloat(codigo);
    q->open();
    if (q->eof()) return {};
    std::string nome = q->fieldByName("NOME").asString();
    return platform::text::upperAscii(nome);
}

std::unique_ptr<QImage> LogotipoEmpresa() {
    try {
        auto q = novaQuery();
        q->sql().setText(frameworkSql().text("logotipo_empresa"));
        q->open();
        if (q->eof() || q->fields(0).isNull()) return nullptr;
        const std::string bytes = q->fields(0).asString();
        auto imagem = std::make_unique<QImage>();
        if (!imagem->loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                  static_cast<int>(bytes.size())))
            return nullptr;
        return imagem;
    } catch (...) {
        return nullptr;
    }
}

std::string NormalizaUsuario(std::string_view usuario) {
    return platform::text::upper(platform::text::trim(usuario));
}

std::string UsuarioAtual() {
    auto q = novaQuery();
    q->sql().setText(frameworkSql().text("usuario"));
    q->open();
    return q->fields(0).asString();
}

Variant BuscaValor(std::string_view tabela, std::string_view colunas, std::string_view colunaChave,
                   std::string_view condicao, const Variant& valorChave) {
    // The names are checked (the column list name by name); the condition is the program's own.
    std::string linha = "SELECT ";
    for (std::string_view resto = colunas;;) {
        const std::size_t virgula = resto.find(',');
        linha.append(NomeSql(platform::text::trim(resto.substr(0, virgula)), 1));
        if (virgula == std::string_view::npos) break;
        linha.append(", ");
        resto.remove_prefix(virgula + 1);
    }
    linha.append(" FROM ")
        .append(NomeSql(platform::text::trim(tabela), 2))
        .append(" WHERE ")
        .append(NomeSql(platform::text::trim(colunaChave), 1))
        .append(" = :1");
    auto q = novaQuery();
    q->sql().add(linha);
    if (!condicao.empty()) q->sql().add("AND (" + std::string(condicao) + ")");
    q->paramByName("1").setAsString(TextoValor(valorChave));
    q->open();
    if (q->eof()) return {};
    return q->fields(0).asVariant();
}

Variant ValorConfig(std::string_view coluna) {
    auto q = novaQuery();
    q->sql().setText(SqlComNome(ComNome::ColunaConfig, platform::text::trim(coluna)));
    q->open();
    if (q->eof()) return {};
    return q->fields(0).asVariant();
}

Variant EmpresaAtual() {
    auto q = novaQuery();
    q->sql().setText(frameworkSql().text("empresa_atual"));
    q->open();
    return Variant(q->fieldByName("EMPRESA").asInteger());
}

double ProximoSequencial(std::string_view nomeSequencia) {
    const std::string nome(platform::text::trim(nomeSequencia));
    const std::string erro = "Sequence " + nome + " não existe!";
    try {
        auto q = novaQuery();
        q->sql().setText(SqlComNome(ComNome::Sequencia, nome));
        q->open();
        return q->fieldByName("SEQUENCIAL").asFloat();
    } catch (...) {
        throw platform::Error(erro);
    }
}

void HabilitaControles(QWidget* container, bool habilita) {
    namespace ui = platform::ui;
    if (container == nullptr) return;
    const auto filhos = container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* filho : filhos) {
        // Edits (plain and data-aware) become read-only; the other edit controls, buttons,
        // check boxes, radio groups, date edits, lookup combos and grids are disabled. Such a
        // control is handled as a whole (its inner widgets are its own); any other widget is a
        // container whose controls are handled in turn. Other controls stay as they are.
        if (auto* edit = dynamic_cast<ui::Edit*>(filho)) {
            edit->setReadOnly(!habilita);
        } else if (auto* dbEdit = dynamic_cast<ui::DBEdit*>(filho)) {
            dbEdit->setReadOnly(!habilita);
        } else if (dynamic_cast<ui::Memo*>(filho) || dynamic_cast<ui::DBMemo*>(filho) ||
                   dynamic_cast<ui::CurrencyEdit*>(filho) || dynamic_cast<ui::DateEdit*>(filho) ||
                   dynamic_cast<ui::Button*>(filho) || dynamic_cast<ui::SpeedButton*>(filho) ||
                   dynamic_cast<ui::RadioGroup*>(filho) || dynamic_cast<ui::CheckBox*>(filho) ||
                   dynamic_cast<ui::DBCheckBox*>(filho) || dynamic_cast<ui::DBLookupComboBox*>(filho) ||
                   dynamic_cast<ui::DBGrid*>(filho) || qobject_cast<QAbstractItemView*>(filho)) {
            filho->setEnabled(habilita);
        } else if (dynamic_cast<ui::Label*>(filho) || dynamic_cast<ui::ComboBox*>(filho) ||
                   dynamic_cast<ui::DBComboBox*>(filho) || dynamic_cast<ui::RadioButton*>(filho) ||
                   dynamic_cast<ui::ListBox*>(filho) || dynamic_cast<ui::Image*>(filho) ||
                   dynamic_cast<ui::DateTimePicker*>(filho)) {
            continue;
        } else {
            HabilitaControles(filho, habilita);
        }
    }
}

platform::DateTime DataServidor() {
    auto q = novaQuery();
    q->sql().setText(frameworkSql().text("data_servidor"));
    q->open();
    return q->fieldByName("Data").asDateTime();
}

bool RegistroAlterado(Query* query) {
    using platform::db::DataSetState;
    using platform::db::FieldType;
    if (query == nullptr || !query->active()) return false;
    if (query->isEmpty() && query->state() != DataSetState::Insert) return false;
    const DataSetState estado = query->state();
    for (int i = 0; i < query->fieldCount(); ++i) {
        platform::db::Field& campo = query->fields(i);
        if (campo.dataType() == FieldType::Blob || campo.dataType() == FieldType::Memo) {
            if (campo.modified()) return true;
            continue;
        }
        if (estado == DataSetState::Edit) {
            if (TextoValor(campo.value()) != TextoValor(campo.oldValue())) return true;
        } else if (estado == DataSetState::Insert) {
            if (!campo.isNull()) return true;
        }
    }
    return false;
}

TClausulaIn::TClausulaIn() : limpa_(novaQuery()), inclui_(novaQuery()) {
    limpa_->sql().setText(frameworkSql().text("clausula_in_limpa"));
    inclui_->sql().setText(frameworkSql().text("clausula_in_inclui"));
}

TClausulaIn::TClausulaIn(platform::db::Connection& conexao)
    : limpa_(std::make_unique<Query>(conexao)), inclui_(std::make_unique<Query>(conexao)) {
    limpa_->sql().setText(frameworkSql().text("clausula_in_limpa"));
    inclui_->sql().setText(frameworkSql().text("clausula_in_inclui"));
}

TClausulaIn::~TClausulaIn() = default;

void TClausulaIn::Limpa(int chave) {
    limpa_->paramByName("CHAVE").setAsInteger(chave);
    limpa_->execSql();
}

void TClausulaIn::Inclui(int chave, const Variant& caracter, const Variant& numero, const Variant& data) {
    inclui_->paramByName("CHAVE").setAsInteger(chave);
    inclui_->paramByName("CARACTER").setValue(caracter);
    inclui_->paramByName("NUMERO").setValue(numero);
    inclui_->paramByName("DATA").setValue(data);
    inclui_->execSql();
}

void LimpaClausulaIn(int chave) {
    TClausulaIn().Limpa(chave);
}

void InsereClausulaIn(int chave, const Variant& valor) {
    // The column of the value's type.
    switch (valor.type()) {
    case VarType::Smallint:
    case VarType::Integer:
    case VarType::Int64: // integer table columns come as 64-bit integers
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Byte:
        TClausulaIn().Inclui(chave, {}, valor);
        return;
    case VarType::Date:
        TClausulaIn().Inclui(chave, {}, {}, valor);
        return;
    case VarType::String:
        TClausulaIn().Inclui(chave, valor, {});
        return;
    default:
        throw platform::Error("Tipo de dado inválido!");
    }
}

std::string SubstituiTexto(std::string_view texto, std::string_view antigo, std::string_view novo) {
    if (antigo.empty()) return std::string(texto);
    std::string resultado;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t achado = texto.find(antigo, pos);
        if (achado == std::string_view::npos) break;
        resultado.append(texto.substr(pos, achado - pos)).append(novo);
        pos = achado + antigo.size();
    }
    resultado.append(texto.substr(pos));
    return resultado;
}

std::string JuntaLinhas(std::string_view texto) {
    // Lines end at CR LF, LF or CR; a final line break opens no further line.
    std::string resultado;
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        std::size_t fim = inicio;
        while (fim < texto.size() && texto[fim] != '\r' && texto[fim] != '\n')
            ++fim;
        resultado.append(platform::text::trim(texto.substr(inicio, fim - inicio))).append(" ");
        if (fim < texto.size() && texto[fim] == '\r' && fim + 1 < texto.size() && texto[fim + 1] == '\n')
            ++fim;
        inicio = fim + 1;
    }
    return std::string(platform::text::trim(resultado));
}

Variant IIF(const Variant& condicao, const Variant& seVerdadeiro, const Variant& seFalso) {
    bool verdadeiro = false;
    if (condicao.isString()) {
        const std::string texto = condicao.asString(); // the view below must not outlive it
        const std::string_view t = platform::text::trim(texto);
        auto igual = [&](std::string_view palavra) {
            if (t.size() != palavra.size()) return false;
            for (std::size_t i = 0; i < t.size(); ++i)
                if (std::tolower(static_cast<unsigned char>(t[i])) != palavra[i]) return false;
            return true;
        };
        if (igual("true")) {
            verdadeiro = true;
        } else if (igual("false")) {
            verdadeiro = false;
        } else if (auto n = platform::textToFloat(t)) {
            verdadeiro = *n != 0;
        } else {
            throw platform::Error("Could not convert variant of type (String) into type (Boolean)");
        }
    } else {
        verdadeiro = condicao.asBoolean();
    }
    return verdadeiro ? seVerdadeiro : seFalso;
}

std::string LeParametrosSessao() {
    Query q;
    q.setDatabaseName("data_base");
    q.sql().setText(frameworkSql().text("sessao_parametros"));
    q.open();
    std::string linhas;
    for (; !q.eof(); q.next()) {
        const std::string chave = SubstituiTexto(q.fieldByName("name").asString(), "*BDE*", "");
        linhas.append(chave).append("=").append(q.fieldByName("c_value").asString()).append("\n");
    }
    q.close();
    // The rows hold the database password: they go once read. Outside a transaction the deletion
    // is committed at once; inside the caller's it is the caller's to commit (the table is the
    // session's own, so no other session ever sees its rows), and nothing of the caller's work is
    // committed here.
    q.sql().setText(frameworkSql().text("sessao_parametros_limpa"));
    q.execSql();
    return linhas;
}
