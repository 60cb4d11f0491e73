// The database session on SQLite: the database file, catalog, statements, errors, sequences.
#include "platform/db/connection.h"

#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>

#include "platform/core/errors.h"
#include "platform/db/internal.h"
#include "platform/db/query.h"
#include "platform/db/registry.h"

namespace platform::db {

using detail::upper;

const std::vector<std::string>& schemaNames() {
    static const std::vector<std::string> names = {"OBRIX",     "OBRIX_FIS", "OBRIX_MAT", "OBRIX_VEN",
                                                   "OBRIX_FIN", "OBRIX_NFE", "OBRIX_PCP", "OBRIX_PEC",
                                                   "OBRIX_PDV", "OBRIX_GER", "OBRIX_COOP"};
    return names;
}

namespace detail {

std::string storedName(std::string_view schema, std::string_view name) {
    std::string s = upper(schema);
    if (s.empty() || s == "OBRIX") return std::string(name);
    return s + "." + std::string(name);
}

std::string storedRef(std::string_view schema, std::string_view name) {
    std::string o = std::string(kDataFile) + ".\"";
    for (char c : storedName(schema, name))
        o += c == '"' ? std::string("\"\"") : std::string(1, c);
    return o + "\"";
}

std::pair<std::string, std::string> splitStoredName(std::string_view stored) {
    auto dot = stored.find('.');
    if (dot == std::string_view::npos) return {"OBRIX", std::string(stored)};
    return {upper(stored.substr(0, dot)), std::string(stored.substr(dot + 1))};
}

} // namespace detail

namespace {

// The one file of a database directory, which holds every schema.
const std::string& databaseFileName() {
    static const std::string name = "OBRIX.db";
    return name;
}

std::string quoteText(std::string_view s) {
    std::string o = "'";
    for (char c : s) {
        if (c == '\'')
            o += "''";
        else
            o += c;
    }
    return o + "'";
}

void refusedFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_error(ctx, "this function is disabled", -1);
}

} // namespace

// ---------------- Cursor ----------------

struct Cursor::Impl {
    Connection* conn = nullptr;
    std::string sql;
    std::shared_ptr<const TranslatedStatement> tr;
    detail::Statement stmt;
    std::vector<std::string> names;
    std::vector<FieldType> types;
    bool done = false;
};

Cursor::Cursor(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Cursor::~Cursor() = default;
Cursor::Cursor(Cursor&&) noexcept = default;
Cursor& Cursor::operator=(Cursor&&) noexcept = default;

bool Cursor::next() {
    if (impl_->done) return false;
    int rc = impl_->conn->impl().step(impl_->stmt.get(), *impl_->tr, impl_->sql);
    if (rc != SQLITE_ROW) impl_->done = true;
    return rc == SQLITE_ROW;
}
int Cursor::columnCount() const {
    return static_cast<int>(impl_->names.size());
}
const std::string& Cursor::columnName(int i) const {
    return impl_->names.at(static_cast<std::size_t>(i));
}
Variant Cursor::value(int i) const {
    Variant v = detail::columnToVariant(impl_->stmt.get(), i);
    if (!v.isNull() && impl_->types[static_cast<std::size_t>(i)] == FieldType::DateTime && v.isNumeric())
        return Variant(DateTime::fromJulian(v.asFloat()));
    return v;
}
Variant Cursor::value(std::string_view column) const {
    for (std::size_t i = 0; i < impl_->names.size(); ++i)
        if (detail::iequals(impl_->names[i], column)) return value(static_cast<int>(i));
    throw DatabaseError(ora::InvalidIdentifier, "\"" + upper(column) + "\": invalid identifier", impl_->sql);
}

// ---------------- Connection ----------------

Connection::Connection() : impl_(std::make_unique<Impl>()) {
    impl_->self = this;
}

Connection::~Connection() {
    // Queries still open on this session keep the rows they read and lose their cursor.
    std::set<Query*> holding = impl_->openQueries;
    holding.insert(impl_->preparedQueries.begin(), impl_->preparedQueries.end());
    for (Query* q : holding)
        q->connectionClosing(*this);
    impl_->openQueries.clear();
    impl_->preparedQueries.clear();
    impl_->idleStatements.clear();
    if (impl_->db) {
        sqlite3_close_v2(impl_->db);
        impl_->db = nullptr;
    }
}

// A sort keeps at most 32 pages in memory before it writes a run to a temporary file (the engine's
// least is 250): a statement read in step with another for a whole month sorts the month, and a run
// holds several such statements open at once, so memory stays flat however large the month.
[[maybe_unused]] static const int kPaginasDaOrdenacao = sqlite3_config(SQLITE_CONFIG_PMASZ, 32);
// The engine keeps no count of the memory it takes: the count takes a process-wide lock on
// every allocation and release, and nothing here reads it (no soft heap limit, no memory used).
[[maybe_unused]] static const int kSemContagemDeMemoria = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

// The database is one file: every schema's tables live in it, OBRIX's under their own names and
// another schema's under "SCHEMA.NAME", so a commit over several schemas is one commit of one file.
// The file is attached as OBRIX beside an empty main database of the session's own: the main
// database's page cache bounds the memory of each sort (256 KB), the file has a cache of its own.
static void openCommon(Connection& c, Connection::Impl& impl, const std::string& filePath, int flags) {
    int rc = sqlite3_open_v2(":memory:", &impl.db, flags, nullptr);
    if (rc != SQLITE_OK) {
        if (impl.db) sqlite3_close_v2(impl.db);
        impl.db = nullptr;
        throw DatabaseError(12154, "TNS:could not resolve the connect identifier specified (cannot open)", {},
                            "cannot open");
    }
    sqlite3_extended_result_codes(impl.db, 1);
    sqlite3_busy_timeout(impl.db, detail::kBusyTimeoutMs);
    // A double-quoted name is always an identifier, as in Oracle: an unknown one is an error,
    // never a string literal.
    sqlite3_db_config(impl.db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(impl.db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // Defensive mode: no SQL can corrupt the file for good (writable_schema, raw page writes). The
    // FTS3 tokenizer hook hands out and takes code addresses: off, and the function itself
    // replaced by one that refuses, so that no script reaches it.
    sqlite3_db_config(impl.db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(impl.db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
    sqlite3_db_config(impl.db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    for (int args : {1, 2})
        sqlite3_create_function_v2(impl.db, "fts3_tokenizer", args, SQLITE_UTF8, nullptr, refusedFunction,
                                   nullptr, nullptr, nullptr);
    impl.execRaw("PRAGMA foreign_keys = ON");
    impl.execRaw("PRAGMA main.cache_size = -256");
    {
        detail::Statement st;
        const std::string attach = "ATTACH DATABASE ?1 AS " + std::string(detail::kDataFile);
        rc = detail::Statement::prepare(impl.db, attach, st);
        if (rc == SQLITE_OK) {
            st.bindText(1, filePath);
            rc = st.step();
        }
        if (rc != SQLITE_OK && rc != SQLITE_DONE) {
            std::string msg = detail::engineCause(impl.db, sqlite3_errmsg(impl.db));
            st = detail::Statement();
            sqlite3_close_v2(impl.db);
            impl.db = nullptr;
            throw DatabaseError(12154,
                                "TNS:could not resolve the connect identifier specified (" + filePath + ": " +
                                    msg + ")",
                                {}, filePath + ": " + msg);
        }
    }
    // Readers and writers side by side: a read sees the file as it was when it began and holds
    // no commit back; writers take turns (busy timeout). A file in memory has no WAL.
    if (filePath != ":memory:")
        impl.execRaw("PRAGMA " + std::string(detail::kDataFile) + ".journal_mode = WAL");
    impl.nls = platform::defaultNls();
    detail::registerOracleFunctions(impl.db, &c);
    impl.execRaw("CREATE TEMP TABLE IF NOT EXISTS DUAL (DUMMY VARCHAR2(1))");
    impl.execRaw("INSERT INTO temp.DUAL (DUMMY) VALUES ('X')");
    impl.sync();
    impl.loadCatalog();
}

std::unique_ptr<Connection> Connection::openDirectory(const std::string& dir, bool create) {
    std::unique_ptr<Connection> c(new Connection());
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        if (!create)
            throw DatabaseError(12154,
                                "TNS:could not resolve the connect identifier specified (" + dir +
                                    ": no such directory)",
                                {}, dir);
        fs::create_directories(dir, ec);
        if (ec) throw platform::IoError(dir, ec.message());
    }
    c->impl_->dir = dir;
    const std::string file = (fs::path(dir) / databaseFileName()).string();
    // A folder of the earlier layout (a file per schema) is not opened as an empty database.
    for (std::size_t i = 1; i < schemaNames().size(); ++i) {
        const fs::path old = fs::path(dir) / (schemaNames()[i] + ".db");
        if (fs::exists(old, ec))
            throw DatabaseError(12154,
                                "TNS:could not resolve the connect identifier specified (" + dir +
                                    ": the folder holds a database of one file per schema (" +
                                    old.filename().string() + "); this version keeps every schema in " +
                                    databaseFileName() + ")",
                                {}, old.string());
    }
    if (!create && !fs::exists(file, ec))
        throw DatabaseError(
            12154, "TNS:could not resolve the connect identifier specified (" + file + ": no such file)", {},
            file);
    openCommon(*c, *c->impl_, file,
               SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX);
    return c;
}

std::unique_ptr<Connection> Connection::openMemory() {
    std::unique_ptr<Connection> c(new Connection());
    c->impl_->memory = true;
    openCommon(*c, *c->impl_, ":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
    return c;
}

const std::string& Connection::directory() const {
    return impl_->dir;
}
bool Connection::inMemory() const {
    return impl_->memory;
}
const std::string& Connection::user() const {
    return impl_->user;
}
void Connection::setUser(std::string user) {
    impl_->user = std::move(user);
}
NlsSettings& Connection::nls() {
    return impl_->nls;
}
const NlsSettings& Connection::nls() const {
    return impl_->nls;
}
Variant Connection::sessionValue(std::string_view key) const {
    auto it = impl_->session.find(std::string(key));
    return it == impl_->session.end() ? Variant() : it->second;
}
void Connection::setSessionValue(std::string_view key, Variant value) {
    impl_->session[std::string(key)] = std::move(value);
}
void Connection::clearSessionValue(std::string_view key) {
    impl_->session.erase(std::string(key));
}
std::uint64_t Connection::schemaVersion() const {
    return impl_->schemaVersion;
}
sqlite3* Connection::sqliteHandle() const {
    return impl_->db;
}

bool Connection::inTransaction() const {
    return impl_->db && !sqlite3_get_autocommit(impl_->db);
}

void Connection::setStatementReuse(bool on) {
    impl_->reuseStatements = on;
    if (!on) impl_->idleStatements.clear();
}
bool Connection::statementReuse() const {
    return impl_->reuseStatements;
}

void Connection::setTrace(StatementTrace* trace) {
    impl_->trace = trace;
}
StatementTrace* Connection::trace() const {
    return impl_->trace;
}

void Connection::startTransaction() {
    if (inTransaction()) throw platform::Error("A transaction is already active");
    if (impl_->tracing()) impl_->trace->record(TracedStatement::Kind::Start);
    // Inside a read snapshot the shared file takes no write (ReadSnapshot): the transaction groups
    // session-private writes and never takes the shared file's lock.
    impl_->execRaw(impl_->snapshotDepth > 0 ? "BEGIN" : "BEGIN IMMEDIATE");
}
void Connection::commit() {
    if (impl_->tracing()) impl_->trace->record(TracedStatement::Kind::Commit);
    if (!inTransaction()) return;
    if (impl_->commitFailures != 0 && impl_->commitFailure) {
        if (impl_->commitFailures > 0) --impl_->commitFailures;
        throw DatabaseError(*impl_->commitFailure);
    }
    impl_->execRaw("COMMIT");
}
void Connection::failCommits(int oraCode, std::string text, int times) {
    impl_->commitFailures = times;
    impl_->commitFailure = times == 0 ? nullptr : std::make_unique<DatabaseError>(oraCode, std::move(text));
}
void Connection::rollback() {
    if (impl_->tracing()) impl_->trace->record(TracedStatement::Kind::Rollback);
    if (!inTransaction()) return;
    impl_->materializeOpenQueries();
    impl_->execRaw("ROLLBACK");
}

std::int64_t Connection::execute(std::string_view sql) {
    Params p;
    return execute(sql, p);
}

std::int64_t Connection::execute(std::string_view sql, Params& params) {
    if (impl_->tracing()) impl_->trace->record(TracedStatement::Kind::Execute, sql, &params);
    impl_->sync();
    StatementKind kind = statementKind(sql);
    std::string original(sql);
    if (kind != StatementKind::Select) impl_->beforeWrite();
    try {
        switch (kind) {
        case StatementKind::Block:
            impl_->executeBlock(sql, &params);
            return 0;
        case StatementKind::Ddl:
            return impl_->executeDdl(sql);
        case StatementKind::Transaction: {
            std::string w = upper(detail::trim(sql));
            while (!w.empty() && (w.back() == ';' || std::isspace(static_cast<unsigned char>(w.back()))))
                w.pop_back();
            if (w.rfind("COMMIT", 0) == 0)
                commit();
            else if (w.rfind("ROLLBACK", 0) == 0)
                rollback();
            return 0;
        }
        default:
            break;
        }
        auto tr = impl_->translation(sql);
        detail::Statement st = impl_->takeStatement(*tr, original);
        impl_->bind(st.get(), *tr, &params);
        while (impl_->step(st.get(), *tr, original) == SQLITE_ROW) {
        }
        const std::int64_t changed =
            (kind == StatementKind::Insert || kind == StatementKind::Update || kind == StatementKind::Delete)
                ? sqlite3_changes64(impl_->db)
                : 0;
        impl_->keepStatement(*tr, std::move(st));
        return changed;
    } catch (DatabaseError& e) {
        e.setStatement(original);
        throw;
    }
}

Cursor Connection::openCursor(std::string_view sql) {
    return openCursor(sql, Params());
}

Cursor Connection::openCursor(std::string_view sql, const Params& params) {
    if (impl_->tracing()) impl_->trace->record(TracedStatement::Kind::Query, sql, &params);
    impl_->sync();
    auto ci = std::make_unique<Cursor::Impl>();
    ci->conn = this;
    ci->sql = std::string(sql);
    try {
        ci->tr = impl_->translation(sql);
        ci->stmt = impl_->prepare(*ci->tr, ci->sql);
        impl_->bind(ci->stmt.get(), *ci->tr, &params);
    } catch (DatabaseError& e) {
        e.setStatement(ci->sql);
        throw;
    }
    sqlite3_stmt* st = ci->stmt.get();
    int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i) {
        ci->names.push_back(sqlite3_column_name(st, i));
        const char* d = sqlite3_column_decltype(st, i);
        FieldType t = d ? detail::fieldTypeOfDeclType(d, nullptr) : FieldType::Unknown;
        if (t == FieldType::Unknown && static_cast<std::size_t>(i) < ci->tr->columnHints.size())
            t = ci->tr->columnHints[static_cast<std::size_t>(i)];
        ci->types.push_back(t);
    }
    return Cursor(std::move(ci));
}

Variant Connection::selectValue(std::string_view sql) {
    return selectValue(sql, Params());
}
Variant Connection::selectValue(std::string_view sql, const Params& params) {
    Cursor c = openCursor(sql, params);
    if (!c.next() || c.columnCount() == 0) return Variant();
    return c.value(0);
}

void Connection::executeScript(std::string_view script) {
    for (const std::string& s : splitScript(script))
        execute(s);
}

// ---------------- Impl ----------------

void Connection::Impl::execRaw(const std::string& sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string msg = err ? err : sqlite3_errmsg(db);
        sqlite3_free(err);
        throw detail::mapSqliteError(*self, rc, msg, sql, statementKind(sql));
    }
}

void Connection::Impl::bumpSchema() {
    ++schemaVersion;
    translations.clear();
    idleStatements.clear();
    tableInfo.clear();
}

void Connection::Impl::sync() {
    std::uint64_t rv = Registry::global().version();
    if (rv != registryVersion) {
        // No statement compiled against the functions being replaced is kept.
        idleStatements.clear();
        detail::registerPackageFunctions(db, self);
        registryVersion = rv;
        translations.clear();
    }
    if (viewsRegistryVersion != rv) {
        viewsRegistryVersion = rv;
        bool anyView = false;
        for (auto& [k, o] : tempObjects)
            if (o.kind == "VIEW") anyView = true;
        if (anyView) rebuildViews();
    }
}

std::shared_ptr<const TranslatedStatement> Connection::Impl::translation(std::string_view sql) {
    std::string key(sql);
    auto it = translations.find(key);
    if (it != translations.end()) return it->second;
    auto tr = std::make_shared<TranslatedStatement>(translate(*self, sql));
    if (translations.size() > 4096) translations.clear();
    translations.emplace(std::move(key), tr);
    return tr;
}

bool Connection::Impl::isSchema(std::string_view name) const {
    for (auto& s : schemaNames())
        if (detail::iequals(s, name)) return true;
    return false;
}

std::string Connection::Impl::ownerOf(std::string_view nameIn) {
    const std::string name = upper(nameIn);
    if (tempObject(name)) return {};
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 || ownersVersion != schemaVersion) {
            // Another session may have made the table since: read the file's list again.
            owners.clear();
            ownersVersion = schemaVersion;
            const std::string q =
                std::string("SELECT name FROM ") + detail::kDataFile + ".sqlite_master WHERE type = 'table'";
            detail::Statement st;
            if (detail::Statement::prepare(db, q, st) == SQLITE_OK) {
                std::map<std::string, std::size_t> rank;
                for (std::size_t i = 0; i < schemaNames().size(); ++i)
                    rank[schemaNames()[i]] = i;
                while (st.step() == SQLITE_ROW) {
                    auto [schema, table] = detail::splitStoredName(st.columnText(0));
                    auto r = rank.find(schema);
                    if (r == rank.end()) continue;
                    auto it = owners.find(upper(table));
                    if (it == owners.end() || rank[it->second] > r->second) owners[upper(table)] = schema;
                }
            }
        }
        auto it = owners.find(name);
        if (it != owners.end()) return it->second;
    }
    return {};
}

const detail::TempObject* Connection::Impl::tempObject(std::string_view name) const {
    auto it = tempObjects.find(upper(name));
    return it == tempObjects.end() ? nullptr : &it->second;
}

const detail::TableInfo& Connection::Impl::table(const std::string& schema, const std::string& name) {
    std::string key = upper(schema) + "." + upper(name);
    auto it = tableInfo.find(key);
    if (it != tableInfo.end()) return it->second;
    detail::TableInfo info;
    // Where the name may be: (database, stored name).
    std::vector<std::pair<std::string, std::string>> places;
    if (tempObject(name))
        places.push_back({"temp", name});
    else if (!schema.empty())
        places.push_back({detail::kDataFile, detail::storedName(upper(schema), name)});
    else {
        places.push_back({"temp", name});
        std::string owner = ownerOf(name);
        if (!owner.empty()) places.push_back({detail::kDataFile, detail::storedName(owner, name)});
    }
    for (const auto& [f, stored] : places) {
        std::string q = "PRAGMA " + f + ".table_info(" + quoteText(stored) + ")";
        detail::Statement st;
        if (detail::Statement::prepare(db, q, st) != SQLITE_OK) continue;
        while (st.step() == SQLITE_ROW) {
            detail::ColumnInfo c;
            c.name = upper(st.columnText(1));
            c.declType = st.columnText(2);
            c.category = detail::categoryOfDeclType(c.declType);
            info.columns.push_back(std::move(c));
        }
        if (!info.columns.empty()) {
            info.exists = true;
            break;
        }
    }
    // A view's expression columns (no declared type) take the type of their expression.
    const detail::TempObject* view = tempObject(name);
    auto hints = viewHints.find(upper(name));
    if (view && view->kind == "VIEW" && hints != viewHints.end()) {
        for (std::size_t i = 0; i < info.columns.size() && i < hints->second.size(); ++i) {
            detail::ColumnInfo& c = info.columns[i];
            if (!c.declType.empty() || c.category != 0) continue;
            FieldType h = hints->second[i];
            c.category = h == FieldType::DateTime ? 'D'
                         : h == FieldType::String ? 'T'
                         : h == FieldType::Float  ? 'N'
                                                  : 0;
        }
    }
    return tableInfo.emplace(key, std::move(info)).first->second;
}

detail::Statement Connection::Impl::prepare(const TranslatedStatement& tr, const std::string& original) {
    detail::Statement st;
    int rc = detail::Statement::prepare(db, tr.sql, st);
    if (rc != SQLITE_OK) {
        std::string msg = sqlite3_errmsg(db);
        pendingError.reset();
        throw detail::mapSqliteError(*self, rc, msg, original, tr.kind);
    }
    if (!st) throw DatabaseError(ora::MissingExpression, "missing expression", original);
    return st;
}

detail::Statement Connection::Impl::takeStatement(const TranslatedStatement& tr,
                                                  const std::string& original) {
    auto it = idleStatements.find(tr.sql);
    if (it == idleStatements.end()) return prepare(tr, original);
    detail::Statement st = std::move(it->second);
    idleStatements.erase(it);
    return st;
}

void Connection::Impl::keepStatement(const TranslatedStatement& tr, detail::Statement st) {
    if (!st || !reuseStatements) return;
    st.reset();
    if (idleStatements.size() >= 256) idleStatements.clear();
    idleStatements.try_emplace(tr.sql, std::move(st));
}

detail::Statement Connection::Impl::prepareRaw(const std::string& sql) {
    detail::Statement st;
    int rc = detail::Statement::prepare(db, sql, st);
    if (rc != SQLITE_OK) throw detail::mapSqliteError(*self, rc, sqlite3_errmsg(db), sql, statementKind(sql));
    if (!st) throw DatabaseError(ora::MissingExpression, "missing expression", sql);
    return st;
}

void Connection::Impl::bind(sqlite3_stmt* st, const TranslatedStatement& tr, const Params* params) {
    for (std::size_t i = 0; i < tr.bindNames.size(); ++i) {
        const Param* p = params ? params->findParam(tr.bindNames[i]) : nullptr;
        if (!p) {
            sqlite3_bind_null(st, static_cast<int>(i + 1));
            continue;
        }
        detail::bindVariant(st, static_cast<int>(i + 1), p->value(), p->dataType());
    }
}

int Connection::Impl::step(sqlite3_stmt* st, const TranslatedStatement& tr, const std::string& original) {
    pendingError.reset();
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return rc;
    std::string msg = sqlite3_errmsg(db);
    sqlite3_reset(st);
    throw detail::mapSqliteError(*self, rc, msg, original, tr.kind);
}

void Connection::Impl::fail(int rc, const std::string& original, StatementKind kind) {
    throw detail::mapSqliteError(*self, rc, sqlite3_errmsg(db), original, kind);
}

// ---------------- sequences ----------------

Variant Connection::Impl::nextval(const std::string& schemaIn, const std::string& nameIn) {
    std::string schema = upper(schemaIn), name = upper(nameIn);
    std::string key = schema + "." + name;
    if (!isSchema(schema)) throw DatabaseError(ora::SequenceNotFound, "sequence does not exist");
    const std::string table = detail::storedRef(schema, "OBX_SEQUENCES");
    std::string q = "SELECT LAST_VALUE, INCREMENT_BY, START_WITH, MAX_VALUE, MIN_VALUE, CYCLE FROM " + table +
                    " WHERE NAME = ?1";
    bool fresh, hasMax, cycle;
    double last, inc, start, maxv, minv;
    {
        // A schema without sequences has no OBX_SEQUENCES table: the sequence does not exist.
        detail::Statement st;
        if (detail::Statement::prepare(db, q, st) != SQLITE_OK)
            throw DatabaseError(ora::SequenceNotFound, "sequence does not exist", {}, sqlite3_errmsg(db));
        st.bindText(1, name);
        int rc = st.step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail(rc, q, StatementKind::Select);
        if (rc != SQLITE_ROW) throw DatabaseError(ora::SequenceNotFound, "sequence does not exist");
        fresh = st.isNull(0);
        last = st.columnDouble(0);
        inc = st.columnDouble(1);
        start = st.columnDouble(2);
        hasMax = !st.isNull(3);
        maxv = st.columnDouble(3);
        minv = !st.isNull(4) ? st.columnDouble(4) : 1;
        cycle = st.columnInt64(5) != 0;
    }
    if (inc == 0) inc = 1;
    double next = fresh ? start : last + inc;
    auto hw = seqHighWater.find(key);
    if (hw != seqHighWater.end()) {
        if (inc > 0 && next <= hw->second) next = hw->second + inc;
        if (inc < 0 && next >= hw->second) next = hw->second + inc;
    }
    if (hasMax && inc > 0 && next > maxv) {
        if (!cycle)
            throw DatabaseError(8004,
                                "sequence " + name + ".NEXTVAL exceeds MAXVALUE and cannot be instantiated");
        next = minv;
    }
    std::string u = "UPDATE " + table + " SET LAST_VALUE = ?1 WHERE NAME = ?2";
    {
        detail::Statement st = prepareRaw(u);
        st.bindDouble(1, next);
        st.bindText(2, name);
        int rc = st.step();
        if (rc != SQLITE_DONE) fail(rc, u, StatementKind::Update);
    }
    seqHighWater[key] = next;
    Variant v = (next == std::floor(next) && std::fabs(next) < 9e15)
                    ? Variant(static_cast<std::int64_t>(next))
                    : Variant(next);
    currval[key] = v;
    return v;
}

Variant Connection::Impl::currvalOf(const std::string& schema, const std::string& name) {
    std::string key = upper(schema) + "." + upper(name);
    auto it = currval.find(key);
    if (it == currval.end())
        throw DatabaseError(ora::CurrvalNotDefined,
                            "sequence " + upper(name) + ".CURRVAL is not yet defined in this session");
    return it->second;
}

// ---------------- errors ----------------

namespace detail {

namespace {

// The schema and the table of a table the engine names (its stored name, or a session-private
// table's own name), upper case.
std::pair<std::string, std::string> schemaAndTable(Connection& c, const std::string& engineName) {
    auto [schema, table] = splitStoredName(engineName);
    table = upper(table);
    if (schema == "OBRIX")
        if (const detail::TempObject* o = c.impl().tempObject(table)) schema = o->schema;
    return {schema, table};
}

// "TABLE.COLUMN" as the engine names a column in its messages: (table's engine name, column).
std::pair<std::string, std::string> tableAndColumn(const std::string& text) {
    auto dot = text.rfind('.');
    if (dot == std::string::npos) return {std::string(), upper(text)};
    return {text.substr(0, dot), upper(text.substr(dot + 1))};
}

std::vector<std::string> splitList(const std::string& s) {
    std::vector<std::string> out;
    std::size_t p = 0;
    while (p <= s.size()) {
        std::size_t c = s.find(", ", p);
        out.push_back(s.substr(p, c == std::string::npos ? std::string::npos : c - p));
        if (c == std::string::npos) break;
        p = c + 2;
    }
    return out;
}

// Name of the unique index (constraint) on table with exactly these columns.
std::string uniqueName(Connection& c, const std::string& schema, const std::string& table,
                       const std::vector<std::string>& cols) {
    std::string f = kDataFile, stored = storedName(schema, table);
    if (c.impl().tempObject(table)) {
        f = "temp";
        stored = table;
    }
    sqlite3* db = c.sqliteHandle();
    std::string q = "PRAGMA " + f + ".index_list(" + quoteText(stored) + ")";
    std::vector<std::string> candidates;
    // Naming the constraint of an error: a lookup that fails only leaves the default name.
    if (detail::Statement st; detail::Statement::prepare(db, q, st) == SQLITE_OK) {
        while (st.step() == SQLITE_ROW)
            if (st.columnInt64(2)) candidates.push_back(st.columnText(1));
    }
    for (const std::string& idx : candidates) {
        std::vector<std::string> ic;
        q = "PRAGMA " + f + ".index_info(" + quoteText(idx) + ")";
        if (detail::Statement st; detail::Statement::prepare(db, q, st) == SQLITE_OK) {
            while (st.step() == SQLITE_ROW)
                ic.push_back(upper(st.columnText(2)));
        }
        if (ic == cols)
            return upper(idx).rfind("SQLITE_AUTOINDEX", 0) == 0 ? upper(table) + "_PK"
                                                                : upper(splitStoredName(idx).second);
    }
    return upper(table) + "_UK";
}

// The table a DML statement writes: (schema, table), upper case.
std::pair<std::string, std::string> targetTable(const std::string& sql) {
    std::vector<std::string> w;
    try {
        for (const Token& t : tokenize(sql)) {
            if (t.kind == TokenKind::Space || t.kind == TokenKind::Comment) continue;
            w.push_back(t.kind == TokenKind::QuotedName ? std::string(t.text.substr(1, t.text.size() - 2))
                                                        : upper(t.text));
            if (w.size() > 6) break;
        }
    } catch (...) {
        return {};
    }
    std::size_t k = 0;
    if (w.empty()) return {};
    if (w[0] == "INSERT" && w.size() > 1 && w[1] == "INTO")
        k = 2;
    else if (w[0] == "UPDATE")
        k = 1;
    else if (w[0] == "DELETE")
        k = (w.size() > 1 && w[1] == "FROM") ? 2 : 1;
    else
        return {};
    if (k >= w.size()) return {};
    if (k + 2 < w.size() && w[k + 1] == ".") return {w[k], w[k + 2]};
    return {"OBRIX", w[k]};
}

// Foreign-key constraint names declared in a table's definition, with the parent table of each
// (its stored name, upper).
std::vector<std::pair<std::string, std::string>> foreignKeys(Connection& c, const std::string& schema,
                                                             const std::string& table) {
    std::vector<std::pair<std::string, std::string>> out;
    std::string q = std::string("SELECT sql FROM ") + kDataFile +
                    ".sqlite_master WHERE type = 'table' AND upper(name) = upper(?1)";
    std::string ddl;
    if (detail::Statement st; detail::Statement::prepare(c.sqliteHandle(), q, st) == SQLITE_OK) {
        st.bindText(1, storedName(schema, table));
        if (st.step() == SQLITE_ROW) ddl = st.columnText(0);
    }
    std::vector<std::string> w;
    try {
        for (const Token& t : tokenize(ddl)) {
            if (t.kind == TokenKind::Space || t.kind == TokenKind::Comment) continue;
            w.push_back(t.kind == TokenKind::QuotedName ? std::string(t.text.substr(1, t.text.size() - 2))
                                                        : upper(t.text));
        }
    } catch (...) {
        return out;
    }
    for (std::size_t i = 0; i + 2 < w.size(); ++i) {
        if (w[i] != "CONSTRAINT" || w[i + 2] != "FOREIGN") continue;
        std::size_t r = i + 3;
        while (r < w.size() && w[r] != "REFERENCES")
            ++r;
        if (r + 1 < w.size()) out.push_back({w[i + 1], upper(w[r + 1])});
    }
    return out;
}

// The one constraint the failure can be about, or "" when there are several candidates.
std::string foreignKeyName(Connection& c, const std::string& statement, bool childSide) {
    auto [schema, table] = targetTable(statement);
    if (table.empty()) return {};
    if (c.impl().isSchema(schema) == false) return {};
    if (schema == "OBRIX" && statement.find('.') == std::string::npos) {
        // An unqualified name: the schema whose table it is.
        std::string owner = c.impl().ownerOf(table);
        if (!owner.empty()) schema = owner;
    }
    if (childSide) {
        auto fks = foreignKeys(c, schema, table);
        return fks.size() == 1 ? schema + "." + fks[0].first : std::string();
    }
    // Deleting a parent: the constraints of other tables of the same schema that reference it.
    std::vector<std::string> names;
    std::string q = std::string("SELECT name FROM ") + kDataFile + ".sqlite_master WHERE type = 'table'";
    std::vector<std::string> tables;
    if (detail::Statement st; detail::Statement::prepare(c.sqliteHandle(), q, st) == SQLITE_OK)
        while (st.step() == SQLITE_ROW) {
            auto [s, t] = splitStoredName(st.columnText(0));
            if (s == schema) tables.push_back(t);
        }
    const std::string parentName = upper(storedName(schema, table));
    for (auto& t : tables)
        for (auto& [n, parent] : foreignKeys(c, schema, t))
            if (parent == parentName) names.push_back(n);
    return names.size() == 1 ? schema + "." + names[0] : std::string();
}

} // namespace

std::string engineCause(sqlite3* db, const std::string& message) {
    int err = db ? sqlite3_system_errno(db) : 0;
    if (err == 0) return message;
    std::string os = std::strerror(err);
    return message.find(os) == std::string::npos ? message + ": " + os : message;
}

DatabaseError mapSqliteError(Connection& c, int rc, const std::string& message, const std::string& statement,
                             StatementKind kind) {
    auto& impl = c.impl();
    if (impl.pendingError) {
        DatabaseError e = *impl.pendingError;
        impl.pendingError.reset();
        e.setStatement(statement);
        return e;
    }
    int prim = rc & 0xFF;
    auto after = [&](const std::string& prefix) -> std::string {
        auto p = message.find(prefix);
        return p == std::string::npos ? std::string() : message.substr(p + prefix.size());
    };
    if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) {
        std::vector<std::string> parts = splitList(after("constraint failed: "));
        std::string engineTable;
        std::vector<std::string> cols;
        for (auto& p : parts) {
            auto [t, col] = tableAndColumn(p);
            engineTable = t;
            cols.push_back(col);
        }
        auto [schema, table] = schemaAndTable(c, engineTable);
        return DatabaseError(ora::UniqueViolated,
                             "unique constraint (" + schema + "." + uniqueName(c, schema, table, cols) +
                                 ") violated",
                             statement, message);
    }
    if (rc == SQLITE_CONSTRAINT_NOTNULL) {
        auto [engineTable, col] = tableAndColumn(after("constraint failed: "));
        auto [schema, table] = schemaAndTable(c, engineTable);
        if (kind == StatementKind::Update)
            return DatabaseError(
                ora::CannotUpdateToNull,
                fmt::format("cannot update (\"{}\".\"{}\".\"{}\") to NULL", schema, table, col), statement,
                message);
        return DatabaseError(
            ora::CannotInsertNull,
            fmt::format("cannot insert NULL into (\"{}\".\"{}\".\"{}\")", schema, table, col), statement,
            message);
    }
    if (rc == SQLITE_CONSTRAINT_FOREIGNKEY) {
        bool child = kind == StatementKind::Delete;
        std::string name = foreignKeyName(c, statement, !child);
        std::string which =
            name.empty() ? std::string("integrity constraint") : "integrity constraint (" + name + ")";
        if (child)
            return DatabaseError(ora::ChildRecordFound, which + " violated - child record found", statement,
                                 message);
        return DatabaseError(ora::ParentKeyNotFound, which + " violated - parent key not found", statement,
                             message);
    }
    if (rc == SQLITE_CONSTRAINT_CHECK) {
        std::string name = after("constraint failed: ");
        // obx_len$SCHEMA$TABLE$COLUMN$n / obx_num$SCHEMA$TABLE$COLUMN$p$s: the column and its limit.
        const bool len = name.rfind("obx_len$", 0) == 0, num = name.rfind("obx_num$", 0) == 0;
        std::vector<std::string> p;
        for (std::size_t b = 8; (len || num) && b <= name.size();) {
            std::size_t d = name.find('$', b);
            p.push_back(name.substr(b, d == std::string::npos ? std::string::npos : d - b));
            if (d == std::string::npos) break;
            b = d + 1;
        }
        if (len && p.size() == 4) {
            DatabaseError e(ora::ValueTooLarge,
                            fmt::format("value too large for column \"{}\".\"{}\".\"{}\" (maximum: {})", p[0],
                                        p[1], p[2], p[3]),
                            statement, message);
            e.setColumnLimit(
                {.schema = p[0], .table = p[1], .column = p[2], .length = std::atoi(p[3].c_str())});
            return e;
        }
        if (num) {
            DatabaseError e(ora::PrecisionExceeded,
                            "value larger than specified precision allowed for this column", statement,
                            message);
            if (p.size() == 5)
                e.setColumnLimit({.schema = p[0],
                                  .table = p[1],
                                  .column = p[2],
                                  .precision = std::atoi(p[3].c_str()),
                                  .scale = std::atoi(p[4].c_str())});
            return e;
        }
        return DatabaseError(2290, "check constraint (" + upper(name) + ") violated", statement, message);
    }
    if (prim == SQLITE_AUTH && !impl.snapshotRefused.empty()) {
        const std::string table = std::exchange(impl.snapshotRefused, std::string());
        return DatabaseError(ora::ReadOnlyTransaction,
                             "may not perform insert/delete/update operation inside a READ ONLY transaction",
                             statement, "a write of " + table + " while the session reads one snapshot");
    }
    if (prim == SQLITE_BUSY || prim == SQLITE_LOCKED) {
        impl.engineBusy = true;
        return DatabaseError(ora::ResourceBusy,
                             "resource busy and acquire with NOWAIT specified or timeout expired", statement,
                             message);
    }
    if (message.rfind("no such table: ", 0) == 0 || message.rfind("no such view", 0) == 0)
        return DatabaseError(ora::TableNotFound, "table or view does not exist", statement, message);
    if (message.rfind("no such column: ", 0) == 0)
        return DatabaseError(ora::InvalidIdentifier,
                             "\"" + upper(after("no such column: ")) + "\": invalid identifier", statement,
                             message);
    if (message.rfind("no such function: ", 0) == 0)
        return DatabaseError(ora::InvalidIdentifier,
                             "\"" + upper(after("no such function: ")) + "\": invalid identifier", statement,
                             message);
    if (message.rfind("wrong number of arguments to function ", 0) == 0)
        return DatabaseError(909, "invalid number of arguments", statement, message);
    if (message.find("already exists") != std::string::npos)
        return DatabaseError(ora::NameInUse, "name is already used by an existing object", statement,
                             message);
    if (message.find("syntax error") != std::string::npos ||
        message.find("incomplete input") != std::string::npos)
        return DatabaseError(933, "SQL command not properly ended", statement, message);
    if (message.find("ambiguous column name") != std::string::npos)
        return DatabaseError(918, "column ambiguously defined", statement, message);
    // What the file system said belongs to the text of these errors: it is what the user must act on
    // (a full disk, a folder without write permission, a damaged file).
    auto where = [&] {
        std::string cause = engineCause(c.sqliteHandle(), message);
        const std::string& dir = c.directory();
        return dir.empty() ? cause : dir + ": " + cause;
    };
    if (prim == SQLITE_READONLY)
        return DatabaseError(16000, "database open for read-only access (" + where() + ")", statement,
                             where());
    if (prim == SQLITE_CANTOPEN || prim == SQLITE_IOERR || prim == SQLITE_CORRUPT || prim == SQLITE_NOTADB ||
        prim == SQLITE_FULL)
        return DatabaseError(1115, "IO error reading or writing the database file (" + where() + ")",
                             statement, where());
    return DatabaseError(600,
                         "internal error code, arguments: [" + std::to_string(rc) + "], [" + message + "]",
                         statement, message);
}

} // namespace detail

} // namespace platform::db
