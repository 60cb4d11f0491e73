#pragma once
// The database session: one SQLite connection over the ERP's database file. This is the
// "host's handle" the host opens and hands to the plug-ins (Database::attach).
//
// A database is a directory holding one SQLite file, OBRIX.db, with the tables of every schema:
// "OBRIX_FIS.APURACAO_ICMS" works as written, and a commit over several schemas is atomic. The
// same can live in memory. Write-ahead log (readers never hold a commit back), foreign keys on,
// busy timeout for writers. Outside an explicit transaction every statement (and every anonymous
// block) commits at once.
//
// Statements are written in the ERP database's SQL (Oracle dialect); see README.md.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/nls.h"
#include "platform/core/variant.h"
#include "platform/db/params.h"

struct sqlite3;

namespace platform::db {

// The schemas of the ERP database, OBRIX first (all in one file).
const std::vector<std::string>& schemaNames();

class Connection;
class StatementTrace;

// A forward-only cursor over the rows of one statement (what Query is built on; also handy for
// package callables that read data). Values come back as Variants: integers as Int64, numbers as
// Double, DATE columns as Date, text as String, blobs as String holding the bytes.
class Cursor {
public:
    ~Cursor();
    Cursor(Cursor&&) noexcept;
    Cursor& operator=(Cursor&&) noexcept;

    bool next(); // advances to the next row; false at the end
    int columnCount() const;
    const std::string& columnName(int i) const;
    Variant value(int i) const;
    Variant value(std::string_view column) const; // case-insensitive; raises ORA-00904 when absent

private:
    friend class Connection;
    struct Impl;
    explicit Cursor(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

class Connection {
public:
    // Opens (creating what is missing when `create`) the database file of a directory.
    [[nodiscard]] static std::unique_ptr<Connection> openDirectory(const std::string& dir,
                                                                   bool create = true);
    // The same set of schemas in memory, private to this connection.
    [[nodiscard]] static std::unique_ptr<Connection> openMemory();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Directory of the database file; empty in memory.
    const std::string& directory() const;
    bool inMemory() const;

    // --- Session state (per connection) ---
    // The session user: what USER gives in SQL. Default "OBRIX".
    const std::string& user() const;
    void setUser(std::string user);
    // The session's number and date settings (TO_CHAR, TO_DATE, implicit conversions,
    // number text of fields). Default: platform::defaultNls() at open.
    NlsSettings& nls();
    const NlsSettings& nls() const;
    // Values that database packages keep per session (current company, rights, ...).
    // Keys are case-insensitive. A missing key gives Null.
    Variant sessionValue(std::string_view key) const;
    void setSessionValue(std::string_view key, Variant value);
    void clearSessionValue(std::string_view key);

    // --- Running SQL (Oracle dialect) ---
    // Runs one statement, DDL or anonymous block. Binds by name (":x" -> params "x");
    // OUT/IN OUT values of a block flow back into `params`. Returns rows changed (DML) or 0.
    std::int64_t execute(std::string_view sql);
    std::int64_t execute(std::string_view sql, Params& params);
    // Runs a query; the cursor reads its rows.
    [[nodiscard]] Cursor openCursor(std::string_view sql);
    [[nodiscard]] Cursor openCursor(std::string_view sql, const Params& params);
    // First column of the first row, Null when there is no row.
    [[nodiscard]] Variant selectValue(std::string_view sql);
    [[nodiscard]] Variant selectValue(std::string_view sql, const Params& params);
    // Runs a script: statements ended by ";" or by "/" on a line of its own (blocks).
    void executeScript(std::string_view script);

    // --- Transactions (true to SQLite's state) ---
    [[nodiscard]] bool inTransaction() const; // !sqlite3_get_autocommit
    void startTransaction();                  // raises when one is already open
    void commit();                            // no-op outside a transaction
    void rollback();                          // no-op outside a transaction
    // Failures on demand (tests): the next `times` commits of a transaction fail with
    // ORA-<oraCode>: text before anything is committed, as a database that cannot write its file
    // refuses them (ORA-01115, a full disk); the transaction stays open for its owner to roll
    // back. times < 0: every commit until called again with times 0.
    void failCommits(int oraCode, std::string text, int times = 1);

    // Change counter: grows each time DDL changes the catalog (views, temporary tables,
    // sequences, tables). Used to invalidate cached translations.
    std::uint64_t schemaVersion() const;

    // Statement reuse: while on, execute() keeps the compiled statement of each text it ran and
    // runs the same text again without compiling it again (for a bulk writer, whose INSERT into a
    // table with triggers costs more to compile than to run). What a statement does is the same
    // either way. Off by default; turning it off finalizes the statements kept.
    void setStatementReuse(bool on);
    [[nodiscard]] bool statementReuse() const;

    // Records every statement the session's callers run into `trace` (platform/db/trace.h) until
    // set to nullptr. Off by default; the trace must outlive its use here.
    void setTrace(StatementTrace* trace);
    [[nodiscard]] StatementTrace* trace() const;

    // The raw SQLite handle (tests, benchmarks, the console). Statements run on it directly
    // bypass the dialect.
    sqlite3* sqliteHandle() const;

    struct Impl;
    Impl& impl() { return *impl_; }
    const Impl& impl() const { return *impl_; }

private:
    Connection();
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::db
