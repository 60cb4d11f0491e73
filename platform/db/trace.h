#pragma once
// A record of the statements a session runs, and their replay.
//
// Off by default. While a trace is set on a connection, every statement the session's callers
// run is recorded in order, per open or execution: the text as written (Oracle dialect), the
// values bound at that moment and whether it was read as a query. Transaction starts, commits and
// rollbacks called on the connection are recorded too, so that a replay meets the data the
// original run met. What the database's own packages run while a statement or a block runs is
// part of that statement and is not recorded.
//
//     platform::db::StatementTrace trace;
//     conn.setTrace(&trace);
//     generator.run();                 // any code working on conn
//     conn.setTrace(nullptr);
//     auto r = platform::db::replay(conn, trace);   // every statement again, every row read
//
// The replay is the database's share of the run: what reading the same rows with the same
// values costs, without what the caller did with them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/params.h"

namespace platform::db {

class Connection;

struct TracedStatement {
    enum class Kind {
        Query,    // opened and read (Query::open, Connection::openCursor, selectValue)
        Execute,  // run through Connection::execute (DML, DDL, blocks, Query::execSql)
        Start,    // Connection::startTransaction
        Commit,   // Connection::commit
        Rollback, // Connection::rollback
    };
    Kind kind = Kind::Query;
    std::shared_ptr<const std::string> sql; // one copy per distinct text
    Params params;                          // the values bound when it ran
};

class StatementTrace {
public:
    const std::vector<TracedStatement>& statements() const { return statements_; }
    void clear();
    // Adds one statement (the connection calls it; a test may build a trace by hand).
    void record(TracedStatement::Kind kind, std::string_view sql = {}, const Params* params = nullptr);
    // Called with each statement as it is recorded, before the statement runs: a test's moment
    // between two statements of a run (another session's commit there). It runs nothing on the
    // traced connection.
    std::function<void(const TracedStatement&)> onRecord;

private:
    std::vector<TracedStatement> statements_;
    std::unordered_map<std::string, std::shared_ptr<const std::string>> texts_;
};

struct ReplayResult {
    std::int64_t statements = 0;
    std::int64_t rows = 0;   // rows read from the queries
    std::int64_t values = 0; // column values read that were not null
};

// Runs the trace's statements on `conn` in order with their recorded values, reading every
// column of every row of each query (one forward-only query per text, re-opened with each open's
// values). When `seconds` is given it receives the time of each
// statement, by position in the trace. A statement that fails raises as it would have in the run.
ReplayResult replay(Connection& conn, const StatementTrace& trace, std::vector<double>* seconds = nullptr);

// The same replay inside one transaction of `conn`, as a run reads while it holds a cursor open:
// the database's locks are taken once, at the first statement, and kept to the end, instead of
// once per statement. The trace's own transaction starts become savepoints, their commits
// releases and their rollbacks a rollback to the savepoint. The transaction is committed at the
// end, rolled back when a statement fails. Raises when `conn` is already in a transaction.
ReplayResult replayInOneTransaction(Connection& conn, const StatementTrace& trace,
                                    std::vector<double>* seconds = nullptr);

} // namespace platform::db
