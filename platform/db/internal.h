#pragma once
// Internals shared by the layer's sources (not installed for other modules).
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/nls.h"
#include "platform/core/variant.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/errors.h"
#include "platform/db/params.h"
#include "platform/db/registry.h"
#include "platform/db/trace.h"

namespace platform::db {

class Query;

namespace detail {

std::string upper(std::string_view s); // ASCII upper case
bool iequals(std::string_view a, std::string_view b);
std::string trim(std::string_view s);

struct CiLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

// Column category for implicit conversions: 'N' number, 'D' date, 'T' text, 0 unknown.
char categoryOfDeclType(std::string_view decl);
FieldType fieldTypeOfDeclType(std::string_view decl, int* size);

// Oracle-like UTF-8 case mapping (Latin letters with accents included).
std::string utf8Upper(std::string_view s);
std::string utf8Lower(std::string_view s);
std::string utf8Initcap(std::string_view s);

// SQLite value <-> Variant.
Variant valueToVariant(sqlite3_value* v);
Variant columnToVariant(sqlite3_stmt* st, int i);
void resultVariant(sqlite3_context* ctx, const Variant& v);
void bindVariant(sqlite3_stmt* st, int index, const Variant& v, FieldType declared = FieldType::Unknown);

// Registers the Oracle functions on a connection (user data: the Connection).
void registerOracleFunctions(sqlite3* db, Connection* conn);
// (Re)registers the package functions and table functions of the registry.
void registerPackageFunctions(sqlite3* db, Connection* conn);
std::string sqlFunctionName(std::string_view qualifiedName);   // "obx_f__OBRIX__PKG__F"
std::string tableFunctionName(std::string_view qualifiedName); // "obx_tf__OBRIX__PKG__F"
// Registers the module of a table function on a connection once (the call looks the callable up
// in the registry each time, so a replaced callable is used).
void ensureTableFunction(sqlite3* db, Connection* conn, const std::shared_ptr<const TableFunction>& tf,
                         std::set<std::string>& done);

// The exact decimal SUM and AVG. A 128-bit integer (a GCC extension, marked so for -Wpedantic).
__extension__ typedef __int128 Int128;
// The shortest decimal that reads back as d (the digits std::to_chars prints), as
// mantissa x 10^-scale with 0 <= scale <= 12 and |mantissa| <= 10^36; false when it has more
// decimals or digits than that. `decimalOfDoubleByText` takes the printed digits every time; the
// other gives the same answer without printing for the values an amount or a quantity holds.
bool decimalOfDouble(double d, Int128& mantissa, int& scale);
// The same by arithmetic alone, for at most maxScale decimals: false where it cannot tell.
bool decimalOfDoubleUpTo(double d, int maxScale, Int128& mantissa, int& scale);
bool decimalOfDoubleByText(double d, Int128& mantissa, int& scale);
// The double nearest to mantissa x 10^-scale (0 <= scale <= 12); `ByText` reads it from its digits.
double doubleOfDecimal(Int128 mantissa, int scale);
double doubleOfDecimalByText(Int128 mantissa, int scale);

// The engine's message with what the operating system said, when it said something
// ("disk I/O error: No space left on device").
std::string engineCause(sqlite3* db, const std::string& message);

// Maps a SQLite failure to the Oracle error.
DatabaseError mapSqliteError(Connection& c, int rc, const std::string& message, const std::string& statement,
                             StatementKind kind);

// An error from a user function, carried over SQLite's C boundary.
struct PendingError {
    std::unique_ptr<DatabaseError> error;
};

struct TempObject {
    std::string schema; // upper
    std::string name;   // upper
    std::string kind;   // "GTT" or "VIEW"
    std::string ddl;    // the Oracle text
    std::int64_t seq = 0;
};

struct ColumnInfo {
    std::string name; // upper
    std::string declType;
    char category = 0;
};

struct TableInfo {
    bool exists = false;
    std::vector<ColumnInfo> columns;
};

class StatementCache;

// One prepared SQLite statement, finalized when it goes. Every statement of the layer runs
// through this type. Move-only.
class Statement {
public:
    Statement() = default;
    ~Statement() { finalize(); }
    Statement(Statement&& o) noexcept : st_(o.st_) { o.st_ = nullptr; }
    Statement& operator=(Statement&& o) noexcept {
        if (this != &o) {
            finalize();
            st_ = o.st_;
            o.st_ = nullptr;
        }
        return *this;
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Prepares `sql` (its first statement) on `db` into `out`: SQLITE_OK, or the engine's code
    // (out is then empty; sqlite3_errmsg(db) says why). An empty text gives SQLITE_OK and an
    // empty statement.
    [[nodiscard]] static int prepare(sqlite3* db, std::string_view sql, Statement& out) {
        out.finalize();
        return sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &out.st_, nullptr);
    }

    sqlite3_stmt* get() const { return st_; }
    explicit operator bool() const { return st_ != nullptr; }
    // SQLITE_ROW, SQLITE_DONE or the engine's error code.
    [[nodiscard]] int step() { return sqlite3_step(st_); }
    // Back to the start, bindings cleared: ready to be bound and run again.
    void reset() {
        if (!st_) return;
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
    void finalize() {
        if (st_) sqlite3_finalize(st_);
        st_ = nullptr;
    }

    void bindText(int i, std::string_view v) {
        sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    void bindDouble(int i, double v) { sqlite3_bind_double(st_, i, v); }
    void bindInt64(int i, std::int64_t v) { sqlite3_bind_int64(st_, i, v); }
    void bindNull(int i) { sqlite3_bind_null(st_, i); }

    bool isNull(int i) const { return sqlite3_column_type(st_, i) == SQLITE_NULL; }
    double columnDouble(int i) const { return sqlite3_column_double(st_, i); }
    std::int64_t columnInt64(int i) const { return sqlite3_column_int64(st_, i); }
    std::string columnText(int i) const {
        const unsigned char* t = sqlite3_column_text(st_, i);
        return t ? std::string(reinterpret_cast<const char*>(t),
                               static_cast<std::size_t>(sqlite3_column_bytes(st_, i)))
                 : std::string();
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

// A savepoint as a scope, below the dialect: release() keeps the work; leaving the scope without
// it rolls back to the savepoint (inside a transaction or not; the savepoint nests).
class Savepoint {
public:
    Savepoint(Connection::Impl& impl, std::string name);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    void release();

private:
    Connection::Impl& impl_;
    std::string name_;
    bool done_ = false;
};

} // namespace detail

namespace detail {

// The database file's name in the engine (attached beside the session's empty main database).
inline constexpr const char* kDataFile = "OBRIX";
// How long a writer waits for another's transaction to end, in milliseconds.
inline constexpr int kBusyTimeoutMs = 5000;

// A schema's object as the file names it: OBRIX's own name, another schema's "SCHEMA.NAME".
std::string storedName(std::string_view schema, std::string_view name);
// The object in SQL: OBRIX."NAME" / OBRIX."SCHEMA.NAME".
std::string storedRef(std::string_view schema, std::string_view name);
// The schema and the name of an object from its stored name ("OBRIX" for a name without a dot).
std::pair<std::string, std::string> splitStoredName(std::string_view stored);

} // namespace detail

struct Connection::Impl {
    Connection* self = nullptr;
    sqlite3* db = nullptr;
    std::string dir;
    bool memory = false;
    std::string user = "OBRIX";
    NlsSettings nls;
    std::map<std::string, Variant, detail::CiLess> session;
    std::map<std::string, Variant> currval;                // "SCHEMA.SEQ" -> last NEXTVAL of this session
    std::map<std::string, double> seqHighWater;            // never give a value twice in this session
    std::map<std::string, detail::TempObject> tempObjects; // by upper name
    std::uint64_t schemaVersion = 1;
    std::uint64_t registryVersion = 0;      // registry version the SQL functions reflect
    std::uint64_t viewsRegistryVersion = 0; // registry version the temp views were built with
    std::unordered_map<std::string, std::shared_ptr<const TranslatedStatement>> translations;
    std::uint64_t translationsVersion = 0;
    std::map<std::string, detail::TableInfo> tableInfo; // "SCHEMA.TABLE" upper
    // Select-list types of each view (name upper), by position: the engine declares no type for
    // a view's expression columns, so table() gives them these.
    std::map<std::string, std::vector<FieldType>> viewHints;
    std::uint64_t tableInfoVersion = 0;
    std::unique_ptr<DatabaseError> pendingError;  // raised inside a user function
    std::unique_ptr<DatabaseError> commitFailure; // Connection::failCommits
    int commitFailures = 0;                       // commits still to fail (< 0: all)
    std::set<Query*> openQueries;                 // lazy cursors to materialise before a rollback
    std::set<Query*> preparedQueries;             // queries keeping a statement on this session
    int blockDepth = 0;
    // ReadSnapshot: the guards held, the statement whose open read keeps the moment, and the
    // shared table whose write the snapshot refused (named in the error).
    int snapshotDepth = 0;
    detail::Statement snapshotPin;
    std::string snapshotRefused;
    bool engineBusy = false;         // the engine refused a lock (set by the error mapping)
    int callDepth = 0;               // package callables running (their SQL is not traced)
    StatementTrace* trace = nullptr; // Connection::setTrace
    // The statement is the caller's own (not one a block or a package runs) and a trace is set.
    bool tracing() const { return trace && blockDepth == 0 && callDepth == 0; }
    std::set<std::string> tableModules; // table-function modules registered here
    std::set<std::string> sqlFunctions; // package functions registered here

    // Translation with cache (statement text -> translated text).
    std::shared_ptr<const TranslatedStatement> translation(std::string_view sql);
    // While statement reuse is on (Connection::setStatementReuse), the compiled statements
    // Connection::execute ran, idle (reset, no values bound), by translated text: a text run
    // again is not compiled again. Emptied with the translations, when reuse goes off and at close.
    bool reuseStatements = false;
    std::unordered_map<std::string, detail::Statement> idleStatements;
    // The idle statement of the text, or a new one.
    [[nodiscard]] detail::Statement takeStatement(const TranslatedStatement& tr, const std::string& original);
    // Keeps a statement that ran to its end for the next run of its text (while reuse is on).
    void keepStatement(const TranslatedStatement& tr, detail::Statement st);
    // Ensures SQL functions and temp views follow the registry and the catalog.
    void sync();
    void bumpSchema();
    const detail::TableInfo& table(const std::string& schema, const std::string& name);
    bool isSchema(std::string_view name) const;
    // The schema (upper) whose table an unqualified name names: OBRIX when it has the table,
    // else the first other schema that has one; "" when none does (or a session-private object).
    std::string ownerOf(std::string_view name);
    std::map<std::string, std::string> owners; // table name (upper) -> its schema, as last read
    std::uint64_t ownersVersion = 0;           // schemaVersion the owners were read at
    const detail::TempObject* tempObject(std::string_view name) const;

    // Prepares a translated statement; raises mapped errors.
    [[nodiscard]] detail::Statement prepare(const TranslatedStatement& tr, const std::string& original);
    // Prepares a statement the layer itself writes (catalog, sequences, engine settings): no
    // translation; a failure raises the mapped error.
    [[nodiscard]] detail::Statement prepareRaw(const std::string& sql);
    void bind(sqlite3_stmt* st, const TranslatedStatement& tr, const Params* params);
    // Steps once; returns SQLITE_ROW / SQLITE_DONE, raises on errors.
    int step(sqlite3_stmt* st, const TranslatedStatement& tr, const std::string& original);
    [[noreturn]] void fail(int rc, const std::string& original, StatementKind kind);
    void execRaw(const std::string& sql); // no translation; raises mapped errors

    // DDL and blocks.
    std::int64_t executeDdl(std::string_view sql);
    void executeBlock(std::string_view sql, Params* params);
    void createTempObject(const detail::TempObject& o);
    void loadCatalog();
    void rebuildViews();

    // Sequences.
    Variant nextval(const std::string& schema, const std::string& name);
    Variant currvalOf(const std::string& schema, const std::string& name);

    void materializeOpenQueries();
    void beforeWrite();
};

namespace detail {

// A package callable running on a connection, as a scope (what it runs is not traced).
class CallScope {
public:
    explicit CallScope(Connection& c) : impl_(c.impl()) { ++impl_.callDepth; }
    ~CallScope() { --impl_.callDepth; }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    Connection::Impl& impl_;
};

} // namespace detail

} // namespace platform::db
