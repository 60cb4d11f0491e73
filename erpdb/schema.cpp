#include "erpdb/schema.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string_view>

#include <fmt/format.h>
#include <sqlite3.h>

#include "erpdb/packages.h"
#include "platform/core/text.h"
#include "platform/db/dialect.h"
#include "platform/db/errors.h"

namespace erpdb {

using platform::db::Connection;
using platform::db::DatabaseError;

SchemaVersionError::SchemaVersionError(int databaseVersion, int programVersion)
    : platform::Error(fmt::format(
          "A base de dados está na versão de esquema {} e este programa conhece apenas até a versão {}. "
          "Atualize o programa antes de abrir esta base.",
          databaseVersion, programVersion)),
      databaseVersion_(databaseVersion), programVersion_(programVersion) {}

namespace {

// The statement without its leading comments and blanks.
std::string_view stripLead(std::string_view s) {
    for (;;) {
        std::size_t i = 0;
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        s.remove_prefix(i);
        if (s.starts_with("--")) {
            auto nl = s.find('\n');
            s = nl == std::string_view::npos ? std::string_view{} : s.substr(nl + 1);
        } else if (s.starts_with("/*")) {
            auto end = s.find("*/");
            s = end == std::string_view::npos ? std::string_view{} : s.substr(end + 2);
        } else {
            return s;
        }
    }
}

// Words of the statement head, upper case, up to the first "(" or the given count.
std::vector<std::string> headWords(std::string_view s, std::size_t count) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < s.size() && words.size() < count) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        if (i >= s.size() || s[i] == '(') break;
        std::size_t j = i;
        while (j < s.size() && !std::isspace(static_cast<unsigned char>(s[j])) && s[j] != '(')
            ++j;
        words.push_back(platform::text::upperAscii(s.substr(i, j - i)));
        i = j;
    }
    return words;
}

// The element list between the first "(" and its matching ")", split at top-level commas.
std::vector<std::string> parenElements(std::string_view s) {
    std::vector<std::string> out;
    auto open = s.find('(');
    if (open == std::string_view::npos) return out;
    int depth = 0;
    std::string cur;
    bool inText = false;
    for (std::size_t i = open + 1; i < s.size(); ++i) {
        char c = s[i];
        if (inText) {
            cur += c;
            if (c == '\'') inText = false;
            continue;
        }
        if (c == '\'') {
            inText = true;
            cur += c;
            continue;
        }
        if (c == '(') ++depth;
        if (c == ')') {
            if (depth == 0) break;
            --depth;
        }
        if (c == ',' && depth == 0) {
            out.push_back(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.empty()) out.push_back(cur);
    for (auto& e : out) {
        auto b = e.find_first_not_of(" \t\r\n");
        auto t = e.find_last_not_of(" \t\r\n");
        e = b == std::string::npos ? std::string{} : e.substr(b, t - b + 1);
    }
    return out;
}

bool isConstraintElement(const std::string& element) {
    auto w = headWords(element, 1);
    if (w.empty()) return true;
    static const std::set<std::string> kinds = {"CONSTRAINT", "PRIMARY", "UNIQUE", "FOREIGN", "CHECK"};
    return kinds.count(w[0]) > 0;
}

// Column names of an existing table or session-private table; empty optional when missing.
std::optional<std::set<std::string>> existingColumns(Connection& c, const std::string& table) {
    try {
        auto cur = c.openCursor("SELECT * FROM " + table + " WHERE 1 = 0");
        std::set<std::string> cols;
        for (int i = 0; i < cur.columnCount(); ++i)
            cols.insert(platform::text::upperAscii(cur.columnName(i)));
        return cols;
    } catch (const DatabaseError& e) {
        if (e.code() == platform::db::ora::TableNotFound) return std::nullopt;
        throw;
    }
}

// True when the database's file keeps a table of that name: a table an earlier schema stored in
// the file that is session-private now. The file names OBRIX's tables by their own names and
// another schema's as "SCHEMA.NAME".
bool storedInFile(Connection& c, const std::string& qualified) {
    const auto dot = qualified.find('.');
    if (dot == std::string::npos) return false;
    const std::string schema = platform::text::upperAscii(qualified.substr(0, dot));
    const std::string sql = "SELECT 1 FROM OBRIX.sqlite_master WHERE type = 'table' AND upper(name) = ?";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(c.sqliteHandle(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    const std::string table = platform::text::upperAscii(qualified.substr(dot + 1));
    const std::string name = schema == "OBRIX" ? table : schema + "." + table;
    sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}

bool alreadyExists(const DatabaseError& e) {
    if (e.code() == platform::db::ora::NameInUse) return true;
    std::string t = platform::text::upperAscii(std::string(e.what()) + " " + e.nativeMessage());
    return t.find("ALREADY EXISTS") != std::string::npos;
}

// A column definition as ALTER TABLE ADD takes it on a table that may hold rows: a NOT NULL
// column without a default cannot be added to such a table, so it is added nullable.
std::string addableColumn(const std::string& def) {
    std::string u = platform::text::upperAscii(def);
    if (u.find("DEFAULT") != std::string::npos) return def;
    auto pos = u.find("NOT NULL");
    if (pos == std::string::npos) return def;
    return def.substr(0, pos) + def.substr(pos + 8);
}

void applyStatement(Connection& c, const std::string& stmt) {
    std::string_view body = stripLead(stmt);
    if (body.empty()) return;
    auto words = headWords(body, 6);
    auto is = [&](std::initializer_list<const char*> head) {
        if (words.size() < head.size()) return false;
        std::size_t i = 0;
        for (auto* w : head)
            if (words[i++] != w) return false;
        return true;
    };

    if (is({"CREATE", "TABLE"}) || is({"CREATE", "GLOBAL", "TEMPORARY", "TABLE"})) {
        bool temporary = words[1] == "GLOBAL";
        const std::string& name = temporary ? words[4] : words[2];
        // A table an earlier schema shared between sessions goes with its rows.
        if (temporary && storedInFile(c, name)) c.execute("DROP TABLE " + name);
        auto existing = existingColumns(c, name);
        if (!existing) {
            c.execute(std::string(body));
            return;
        }
        std::vector<std::string> missing;
        for (const auto& el : parenElements(body)) {
            if (isConstraintElement(el)) continue;
            auto col = headWords(el, 1);
            if (!col.empty() && !existing->count(col[0])) missing.push_back(el);
        }
        if (missing.empty()) return;
        if (temporary) {
            // Session-private rows do not outlive the session: the new definition replaces the old.
            c.execute("DROP TABLE " + name);
            c.execute(std::string(body));
            return;
        }
        for (const auto& el : missing)
            c.execute("ALTER TABLE " + name + " ADD (" + addableColumn(el) + ")");
        return;
    }
    if (is({"CREATE", "SEQUENCE"}) || is({"CREATE", "INDEX"}) || is({"CREATE", "UNIQUE", "INDEX"})) {
        try {
            c.execute(std::string(body));
        } catch (const DatabaseError& e) {
            if (!alreadyExists(e)) throw;
        }
        return;
    }
    c.execute(std::string(body));
}

// The index of the ")" that closes the first "(" of a statement; npos when there is none.
std::size_t closingParen(std::string_view s) {
    auto open = s.find('(');
    if (open == std::string_view::npos) return open;
    int depth = 0;
    bool inText = false;
    for (std::size_t i = open; i < s.size(); ++i) {
        const char c = s[i];
        if (inText) {
            if (c == '\'') inText = false;
            continue;
        }
        if (c == '\'') inText = true;
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) return i;
    }
    return std::string_view::npos;
}

// A column whose default is a literal (or none): the same column made by CREATE TABLE or by ALTER
// TABLE ADD. (An expression default is filled by a trigger when the column is added.)
bool literalDefault(const std::string& element) {
    const std::string u = platform::text::upperAscii(element);
    const auto d = u.find(" DEFAULT ");
    if (d == std::string::npos) return true;
    const auto v = u.find_first_not_of(' ', d + 9);
    if (v == std::string::npos) return false;
    const char c = u[v];
    return c == '\'' || c == '-' || std::isdigit(static_cast<unsigned char>(c)) ||
           u.compare(v, 4, "NULL") == 0;
}

// A table the files declare more than once (an area's file adds the columns it needs) and that
// the database does not hold yet is made at once with every column: the first CREATE TABLE gets
// the columns the later ones add, as ALTER TABLE ADD would add them (after the others, a NOT NULL
// column without default nullable), so that the later ones add nothing. Adding a column makes the
// engine read the whole database's definitions again, a new database is made without it.
void mergeLaterColumns(Connection& c, std::vector<std::string>& statements) {
    struct Tabela {
        std::size_t primeira;
        std::set<std::string> colunas;
        std::vector<std::string> novas;
    };
    std::map<std::string, Tabela> tabelas;
    std::set<std::string> existentes; // tables declared first as temporary, or already stored
    for (std::size_t i = 0; i < statements.size(); ++i) {
        std::string_view body = stripLead(statements[i]);
        auto words = headWords(body, 3);
        if (words.size() < 3 || words[0] != "CREATE" || words[1] != "TABLE") continue;
        const std::string& name = words[2];
        if (existentes.count(name)) continue;
        auto elements = parenElements(body);
        auto it = tabelas.find(name);
        if (it == tabelas.end()) {
            if (existingColumns(c, name)) {
                existentes.insert(name);
                continue;
            }
            Tabela t{i, {}, {}};
            for (const auto& el : elements)
                if (!isConstraintElement(el)) t.colunas.insert(headWords(el, 1).at(0));
            tabelas.emplace(name, std::move(t));
            continue;
        }
        for (const auto& el : elements) {
            if (isConstraintElement(el)) continue;
            const std::string col = headWords(el, 1).at(0);
            if (it->second.colunas.count(col) || !literalDefault(el)) continue;
            it->second.colunas.insert(col);
            it->second.novas.push_back(addableColumn(el));
        }
    }
    for (auto& [name, t] : tabelas) {
        if (t.novas.empty()) continue;
        std::string body(stripLead(statements[t.primeira]));
        const auto fecha = closingParen(body);
        if (fecha == std::string::npos) continue;
        std::string extra;
        for (const auto& col : t.novas)
            extra += ", " + col;
        statements[t.primeira] = body.substr(0, fecha) + extra + body.substr(fecha);
    }
}

} // namespace

namespace {

// The version row; nothing for a database without one (a new database).
std::optional<int> versionRow(Connection& connection) {
    try {
        auto v = connection.selectValue("SELECT VERSAO FROM OBRIX.VERSAO_SCHEMA WHERE ID_VERSAO = 1");
        if (v.isNull()) return std::nullopt;
        return v.asInteger();
    } catch (const DatabaseError& e) {
        if (e.code() == platform::db::ora::TableNotFound) return std::nullopt;
        throw;
    }
}

// The digest kept with the version; empty when the row (or an older table) has none.
std::string storedDigest(Connection& connection) {
    try {
        return connection.selectValue("SELECT HASH_ARQUIVOS FROM OBRIX.VERSAO_SCHEMA WHERE ID_VERSAO = 1")
            .asString();
    } catch (const DatabaseError&) {
        return {};
    }
}

} // namespace

int storedSchemaVersion(Connection& connection) {
    return versionRow(connection).value_or(0);
}

std::string schemaDigest() {
    std::uint64_t h = 1469598103934665603ull; // FNV-1a
    for (const auto& f : schemaFiles())
        for (const char* p = f.text; *p; ++p) {
            h ^= static_cast<unsigned char>(*p);
            h *= 1099511628211ull;
        }
    return fmt::format("{:016x}", h);
}

SchemaAction applySchema(Connection& connection) {
    const auto row = versionRow(connection);
    const int stored = row.value_or(0);
    if (stored > kSchemaVersion) throw SchemaVersionError(stored, kSchemaVersion);
    const std::string digest = schemaDigest();
    if (row && stored == kSchemaVersion && storedDigest(connection) == digest) return SchemaAction::Current;

    connection.startTransaction();
    try {
        std::vector<std::string> statements;
        for (const auto& file : schemaFiles())
            for (auto& stmt : platform::db::splitScript(file.text))
                statements.push_back(std::move(stmt));
        mergeLaterColumns(connection, statements);
        for (const auto& stmt : statements)
            applyStatement(connection, stmt);
        platform::db::Params p;
        p.set("versao", kSchemaVersion);
        p.set("programa", std::string("erpdb"));
        p.set("hash", digest);
        connection.execute("DELETE FROM OBRIX.VERSAO_SCHEMA");
        connection.execute(
            "INSERT INTO OBRIX.VERSAO_SCHEMA (ID_VERSAO, VERSAO, DATA_ATUALIZACAO, PROGRAMA, HASH_ARQUIVOS) "
            "VALUES (1, :versao, SYSDATE, :programa, :hash)",
            p);
        connection.commit();
    } catch (...) {
        if (connection.inTransaction()) connection.rollback();
        throw;
    }
    return row ? SchemaAction::Upgraded : SchemaAction::Created;
}

void prepareSession(Connection& connection) {
    // Temporary triggers act on the tables of the database's file, which names another
    // schema's table "SCHEMA.NAME".
    static const char* const tables[][2] = {{"ITEM_ENTRADA", "OBRIX_MAT"},
                                            {"ITEM_SAIDA_PRODUTO", "OBRIX_VEN"},
                                            {"ITEM_NOTA_SERVICO", "OBRIX_MAT"}};
    for (const auto& [t, schema] : tables) {
        std::string sql = fmt::format(
            "CREATE TEMP TRIGGER IF NOT EXISTS OBX_SYNC_{0} AFTER UPDATE OF COD_AJUSTE_CREDITO_PRESUMIDO, "
            "ID_HISTORICO_CRED_PRESUMIDO, COD_AJUSTE_PRESUMIDO_APURACAO, COD_AJUSTE_ICMS_DESONERADO ON "
            "OBRIX.\"{1}.{0}\" WHEN NEW.ID_ITEM_NOTA IS NOT NULL BEGIN "
            "UPDATE \"OBRIX_NFE.ITEM_NOTA\" SET COD_AJUSTE_CREDITO_PRESUMIDO = "
            "NEW.COD_AJUSTE_CREDITO_PRESUMIDO, "
            "ID_HISTORICO_CRED_PRESUMIDO = NEW.ID_HISTORICO_CRED_PRESUMIDO, "
            "COD_AJUSTE_PRESUMIDO_APURACAO = NEW.COD_AJUSTE_PRESUMIDO_APURACAO, "
            "COD_AJUSTE_ICMS_DESONERADO = NEW.COD_AJUSTE_ICMS_DESONERADO "
            "WHERE ID_ITEM_NOTA = NEW.ID_ITEM_NOTA; END",
            t, schema);
        char* err = nullptr;
        int rc = sqlite3_exec(connection.sqliteHandle(), sql.c_str(), nullptr, nullptr, &err);
        std::string msg = err ? err : "";
        sqlite3_free(err);
        if (rc != SQLITE_OK)
            throw platform::Error("Não foi possível preparar a sessão da base de dados: " + msg);
    }
}

std::unique_ptr<Connection> openDatabase(const std::string& directory) {
    registerPackages();
    auto c = Connection::openDirectory(directory, true);
    applySchema(*c);
    prepareSession(*c);
    // The database's file keeps 8 MB of its pages in memory (the documents, which every book and
    // file of a period reads month by month, and the rest): a fixed amount, however large the
    // database or the period, that a month of a few thousand documents already fills, so that a
    // larger month takes no more memory; a page beyond it is read again from the system's cache.
    sqlite3_exec(c->sqliteHandle(), "PRAGMA OBRIX.cache_size = -8192", nullptr, nullptr, nullptr);
    return c;
}

std::unique_ptr<Connection> openMemoryDatabase() {
    registerPackages();
    auto c = Connection::openMemory();
    applySchema(*c);
    prepareSession(*c);
    return c;
}

} // namespace erpdb
