#include "erpdb/packages.h"

#include <cctype>
#include <map>
#include <mutex>
#include <optional>
#include <regex>

#include "erpdb/packages_apuracao.h"
#include "erpdb/packages_internal.h"
#include "erpdb/text.h"
#include "platform/core/text.h"
#include "platform/db/errors.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb {

using platform::Variant;
using platform::db::CallContext;
using platform::db::Connection;
using platform::db::Params;
using platform::db::ProcedureCall;
using platform::db::Registry;

namespace {

struct Failure {
    int code;
    std::string text;
    int remaining; // < 0: always
};

struct State {
    std::mutex mutex;
    bool recording = false;
    std::vector<PackageCall> calls;
    std::map<std::string, std::size_t> counts;
    std::size_t total = 0;
    std::map<std::string, Failure> failures;
};

State& state() {
    static State s;
    return s;
}

} // namespace

// --- Journal and failures ---------------------------------------------------------------

namespace journal {

void setRecording(bool on) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.recording = on;
}

bool recording() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.recording;
}

std::vector<PackageCall> calls() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.calls;
}

std::vector<PackageCall> callsOf(std::string_view name) {
    auto key = platform::text::upperAscii(name);
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<PackageCall> out;
    for (const auto& c : s.calls)
        if (c.name == key) out.push_back(c);
    return out;
}

std::size_t count(std::string_view name) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.counts.find(platform::text::upperAscii(name));
    return it == s.counts.end() ? 0 : it->second;
}

std::size_t total() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.total;
}

void clear() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.calls.clear();
    s.counts.clear();
    s.total = 0;
}

} // namespace journal

void failPackage(std::string_view name, int oraCode, std::string text, int times) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.failures[platform::text::upperAscii(name)] = Failure{oraCode, std::move(text), times};
}

void clearPackageFailures() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.failures.clear();
}

void failCommit(platform::db::Connection& connection, int oraCode, std::string text, int times) {
    connection.failCommits(oraCode, std::move(text), times);
}

namespace detail {

void enterCall(std::string_view name, const std::vector<Variant>& args) {
    std::optional<Failure> fail;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        if (!s.recording && s.failures.empty()) return;
        std::string key = platform::text::upperAscii(name);
        if (s.recording) {
            ++s.total;
            ++s.counts[key];
            if (s.calls.size() < journal::kCapacity) s.calls.push_back(PackageCall{key, args});
        }
        auto it = s.failures.find(key);
        if (it != s.failures.end() && it->second.remaining != 0) {
            fail = it->second;
            if (it->second.remaining > 0 && --it->second.remaining == 0) s.failures.erase(it);
        }
    }
    if (fail) {
        if (fail->code >= 20000 && fail->code <= 20999)
            platform::db::raiseApplicationError(fail->code, fail->text);
        throw platform::db::DatabaseError(fail->code, fail->text);
    }
}

void addFunction(Registry& r, std::string_view name, int minArgs, int maxArgs, platform::db::ScalarFn fn) {
    std::string key = platform::text::upperAscii(name);
    r.registerFunction(key, minArgs, maxArgs,
                       [key, fn = std::move(fn)](CallContext& c, const std::vector<Variant>& a) {
                           enterCall(key, a);
                           return fn(c, a);
                       });
}

void addProcedure(Registry& r, std::string_view name, std::vector<platform::db::ArgSpec> args,
                  platform::db::ProcedureFn fn) {
    std::string key = platform::text::upperAscii(name);
    r.registerProcedure(key, std::move(args), [key, fn = std::move(fn)](CallContext& c, ProcedureCall& call) {
        enterCall(key, call.values());
        fn(c, call);
    });
}

void addTableFunction(Registry& r, std::string_view name, int argCount,
                      std::vector<platform::db::TableColumn> columns, platform::db::TableFn fn) {
    std::string key = platform::text::upperAscii(name);
    r.registerTableFunction(key, argCount, std::move(columns),
                            [key, fn = std::move(fn)](CallContext& c, const std::vector<Variant>& a) {
                                enterCall(key, a);
                                return fn(c, a);
                            });
}

} // namespace detail

// --- Error texts ------------------------------------------------------------------------

namespace {

// "SCHEMA"."TABLE"."COLUMN" of an Oracle message: the column name, empty when absent.
std::string quotedColumn(const std::string& raw) {
    static const std::regex re(R"re("([^"]+)"\."([^"]+)"\."([^"]+)")re");
    std::smatch m;
    if (std::regex_search(raw, m, re)) return m[3].str();
    return {};
}

} // namespace

std::string mensagemErro(std::string_view rawError) {
    std::string raw(rawError);
    static const std::regex codeRe(R"(ORA-(\d{5}))");
    std::smatch m;
    if (!std::regex_search(raw, m, codeRe)) return raw;
    const int code = std::stoi(m[1].str());
    const std::string column = quotedColumn(raw);
    switch (code) {
    case 1:
        return "Registro já cadastrado: não é permitido gravar valores repetidos em um campo único.";
    case 1400:
    case 1407:
        return column.empty() ? "Existe um campo obrigatório que não foi preenchido."
                              : "O campo " + column + " é obrigatório e não foi preenchido.";
    case 2291:
        return "O valor informado não existe no cadastro relacionado.";
    case 2292:
        return "O registro não pode ser excluído: existem outros registros que dependem dele.";
    case 12899: {
        static const std::regex sizes(R"(actual: (\d+), maximum: (\d+))");
        std::smatch s;
        std::string what = column.empty() ? "um dos campos" : "o campo " + column;
        if (std::regex_search(raw, s, sizes))
            return "O valor informado é grande demais para " + what + " (tamanho " + s[1].str() +
                   ", máximo " + s[2].str() + ").";
        return "O valor informado é grande demais para " + what + ".";
    }
    case 54:
        return "O registro está sendo alterado por outro usuário. Tente novamente em instantes.";
    default:
        break;
    }
    if (code >= 20000 && code <= 20999) {
        // The package's own text: after "ORA-20nnn: " up to the next error line of the stack.
        std::string rest = raw.substr(static_cast<std::size_t>(m.position(0) + m.length(0)));
        if (rest.starts_with(":")) rest.erase(0, 1);
        if (rest.starts_with(" ")) rest.erase(0, 1);
        if (auto next = rest.find("ORA-"); next != std::string::npos) rest.erase(next);
        while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r' || rest.back() == ' '))
            rest.pop_back();
        return rest;
    }
    return raw;
}

// --- Framework packages -----------------------------------------------------------------

namespace {

// `statement` reads one right's flag of the user and routine.
Variant rightFlag(CallContext& c, const char* statement) {
    Connection& conn = c.connection();
    Params p;
    p.set("usuario", conn.user());
    std::string routine = conn.sessionValue(kSessionRoutine).asString();
    const std::string sql = erpdbSql().text(statement);
    if (!routine.empty()) {
        p.set("rotina", routine);
        auto v = conn.selectValue(sql, p);
        if (!v.isNull()) return Variant(v.asInt64());
    }
    p.set("rotina", std::string("*"));
    auto v = conn.selectValue(sql, p);
    return Variant(static_cast<std::int64_t>(v.isNull() ? 0 : v.asInt64()));
}

Variant textArg(const std::vector<Variant>& a, std::size_t i, std::string (*fn)(std::string_view)) {
    if (i >= a.size() || a[i].isNull()) return {};
    std::string r = fn(a[i].asString());
    if (r.empty()) return {};
    return Variant(std::move(r));
}

Variant dataEntradaFiscal(const Variant& dataSaidaEntrada, const Variant& dataEmissao) {
    const auto dia = [](const Variant& v) { return Variant(v.asDateTime().date()); };
    if (dataEmissao.isNull()) return dataSaidaEntrada.isNull() ? Variant() : dia(dataSaidaEntrada);
    if (dataSaidaEntrada.isNull()) return dia(dataEmissao);
    return dataSaidaEntrada.asDateTime().julian() > dataEmissao.asDateTime().julian() ? dia(dataSaidaEntrada)
                                                                                      : dia(dataEmissao);
}

} // namespace

void setRoutine(Connection& connection, std::string_view routine) {
    if (routine.empty())
        connection.clearSessionValue(kSessionRoutine);
    else
        connection.setSessionValue(kSessionRoutine, Variant(std::string(routine)));
}

namespace detail {
void registerFechamentoPackages(Registry& r);
}

void registerPackages(Registry& r) {
    using detail::addFunction;
    using detail::addProcedure;
    using platform::db::ArgSpec;

    // OBRIX.PKG_OBRIX
    addProcedure(r, "OBRIX.PKG_OBRIX.SET_EMPRESA", {ArgSpec{"empresa", platform::db::ArgMode::In, false, {}}},
                 [](CallContext& c, ProcedureCall& call) {
                     const Variant& v = call.arg(0);
                     if (v.isNull())
                         c.connection().clearSessionValue(kSessionCompany);
                     else
                         c.connection().setSessionValue(kSessionCompany, Variant(v.asInt64()));
                 });
    addProcedure(r, "OBRIX.PKG_OBRIX.SET_ROTINA", {ArgSpec{"rotina", platform::db::ArgMode::In, false, {}}},
                 [](CallContext& c, ProcedureCall& call) {
                     setRoutine(c.connection(),
                                call.arg(0).isNull() ? std::string() : call.arg(0).asString());
                 });
    addFunction(r, "OBRIX.PKG_OBRIX.GET_EMPRESA", 0, 0, [](CallContext& c, const std::vector<Variant>&) {
        return c.connection().sessionValue(kSessionCompany);
    });
    addFunction(r, "OBRIX.PKG_OBRIX.GET_NO_INSERT", 0, 0, [](CallContext& c, const std::vector<Variant>&) {
        return rightFlag(c, "framework/direito_no_insert");
    });
    addFunction(r, "OBRIX.PKG_OBRIX.GET_NO_UPDATE", 0, 0, [](CallContext& c, const std::vector<Variant>&) {
        return rightFlag(c, "framework/direito_no_update");
    });
    addFunction(r, "OBRIX.PKG_OBRIX.GET_NO_DELETE", 0, 0, [](CallContext& c, const std::vector<Variant>&) {
        return rightFlag(c, "framework/direito_no_delete");
    });

    // OBRIX.PKG_ERRO
    addFunction(r, "OBRIX.PKG_ERRO.MENSAGEM_ERRO", 1, 1, [](CallContext&, const std::vector<Variant>& a) {
        if (a[0].isNull()) return Variant();
        return Variant(mensagemErro(a[0].asString()));
    });

    // Session settings
    addProcedure(r, "OBRIX.SET_NLS_PARAMETERS", {}, [](CallContext& c, ProcedureCall&) {
        auto& nls = c.connection().nls();
        nls.decimalSep = ',';
        nls.groupSep = '.';
        nls.dateFormat = "DD/MM/YYYY";
        nls.dateLanguage = "pt";
    });

    // Text functions
    addFunction(r, "OBRIX.RETIRA_ESPACOS", 1, 1, [](CallContext&, const std::vector<Variant>& a) {
        return textArg(a, 0, text::retiraEspacos);
    });
    addFunction(r, "OBRIX.RETIRA_ESPACOS_ENTER", 1, 1, [](CallContext&, const std::vector<Variant>& a) {
        return textArg(a, 0, text::retiraEspacosEnter);
    });
    addFunction(r, "OBRIX.TIRA_ACENTO", 1, 1,
                [](CallContext&, const std::vector<Variant>& a) { return textArg(a, 0, text::tiraAcento); });
    addFunction(r, "OBRIX.SO_NUMERO", 1, 1,
                [](CallContext&, const std::vector<Variant>& a) { return textArg(a, 0, text::soNumero); });
    addFunction(r, "OBRIX.SO_CARACTER", 1, 1,
                [](CallContext&, const std::vector<Variant>& a) { return textArg(a, 0, text::soCaracter); });
    addFunction(r, "OBRIX.FORMATA_CNPJ", 1, 1,
                [](CallContext&, const std::vector<Variant>& a) { return textArg(a, 0, text::formataCnpj); });
    addFunction(r, "OBRIX.FORMATA_RG_INSCRICAO", 1, 3, [](CallContext&, const std::vector<Variant>& a) {
        if (a[0].isNull()) return Variant();
        std::string tipo = a.size() > 1 ? a[1].asString() : "J";
        std::string uf = a.size() > 2 ? a[2].asString() : "";
        std::string formatado = text::formataRgInscricao(a[0].asString(), tipo, uf);
        return formatado.empty() ? Variant() : Variant(formatado);
    });
    addFunction(r, "OBRIX_FIS.FORMATA_LOGRADOURO", 2, 2, [](CallContext&, const std::vector<Variant>& a) {
        if (a[0].isNull()) return Variant();
        std::string formatado =
            text::formataLogradouro(a[0].asString(), platform::text::upperAscii(a[1].asString()));
        return formatado.empty() ? Variant() : Variant(formatado);
    });

    // OBRIX_FIS.DATA_ENTRADA_FISCAL(data_saida_entrada, data_emissao): the day an incoming document
    // enters the books, the one date every statement dates an entry by: its fiscal entry date, the
    // issue date where that is empty, and never a day before its own issue (an entry is received
    // when or after it is issued; the EFD's DT_E_S of an entry is required and "maior ou igual" to
    // DT_DOC). Empty only when both are.
    r.registerFunction(
        "OBRIX_FIS.DATA_ENTRADA_FISCAL", 2, 2, platform::db::FieldType::DateTime,
        [](CallContext&, const std::vector<Variant>& a) { return dataEntradaFiscal(a[0], a[1]); });

    // OBRIX_MAT.CNPJ(text): "S" when the digits form a CNPJ with valid check digits, else "N".
    addFunction(r, "OBRIX_MAT.CNPJ", 1, 1, [](CallContext&, const std::vector<Variant>& a) {
        return Variant(std::string(!a[0].isNull() && text::isValidCnpj(a[0].asString()) ? "S" : "N"));
    });

    // Company permission
    addFunction(r, "OBRIX.PERMISSAO_EMPRESA", 1, 1, [](CallContext& c, const std::vector<Variant>& a) {
        if (a[0].isNull()) return Variant(static_cast<std::int64_t>(0));
        Connection& conn = c.connection();
        Params p;
        p.set("usuario", conn.user());
        auto rows = conn.selectValue(erpdbSql().text("framework/usuario_empresas"), p);
        if (rows.asInt64() == 0) return Variant(static_cast<std::int64_t>(1));
        p.set("empresa", a[0].asInt64());
        auto ok = conn.selectValue(erpdbSql().text("framework/usuario_empresa_permitida"), p);
        return Variant(static_cast<std::int64_t>(ok.asInt64() > 0 ? 1 : 0));
    });

    // Accounting-posting inconsistencies
    addProcedure(r, "OBRIX_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", {},
                 [](CallContext& c, ProcedureCall&) {
                     Connection& conn = c.connection();
                     Params p;
                     p.set("usuario", conn.user());
                     conn.execute(erpdbSql().text("framework/inconsistencia_contabil_limpa"));
                     conn.execute(erpdbSql().text("framework/inconsistencia_contabil_grava"), p);
                 });
    addProcedure(r, "OBRIX_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", {},
                 [](CallContext& c, ProcedureCall&) {
                     Connection& conn = c.connection();
                     Params p;
                     p.set("usuario", conn.user());
                     conn.execute(erpdbSql().text("framework/inconsistencia_contabil_zera"), p);
                 });

    detail::registerStockPackages(r);
    detail::registerApuracaoPackages(r);
    detail::registerFechamentoPackages(r); // packages_fechamento.cpp
    detail::registerEfdCdPackages(r);      // packages_efd_cd.cpp
}

} // namespace erpdb
