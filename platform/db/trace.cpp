#include "platform/db/trace.h"

#include <chrono>
#include <map>
#include <memory>

#include "platform/core/errors.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/internal.h"
#include "platform/db/query.h"

namespace platform::db {

void StatementTrace::clear() {
    statements_.clear();
    texts_.clear();
}

void StatementTrace::record(TracedStatement::Kind kind, std::string_view sql, const Params* params) {
    TracedStatement s;
    s.kind = kind;
    if (!sql.empty()) {
        auto& text = texts_[std::string(sql)];
        if (!text) text = std::make_shared<const std::string>(sql);
        s.sql = text;
    }
    if (params) s.params = *params;
    statements_.push_back(std::move(s));
    if (onRecord) onRecord(statements_.back());
}

namespace {

// `oneTransaction`: the caller holds a transaction open around the replay; the trace's own
// transactions run as savepoints inside it.
ReplayResult replayTrace(Connection& conn, const StatementTrace& trace, std::vector<double>* seconds,
                         bool oneTransaction) {
    using Clock = std::chrono::steady_clock;
    ReplayResult r;
    if (seconds) seconds->assign(trace.statements().size(), 0.0);
    std::map<const std::string*, std::unique_ptr<Query>> consultas;
    std::size_t i = 0;
    int savepoints = 0; // open savepoints standing for the trace's transactions
    for (const TracedStatement& s : trace.statements()) {
        const auto start = seconds ? Clock::now() : Clock::time_point();
        switch (s.kind) {
        case TracedStatement::Kind::Query: {
            // One forward-only query per text, re-opened with each open's values, as a generator
            // keeps its statements.
            auto& q = consultas[s.sql.get()];
            if (!q) {
                q = std::make_unique<Query>(conn);
                q->sql().setText(*s.sql);
                q->setUniDirectional(true);
            }
            q->close();
            assignParams(*q, s.params);
            q->open();
            const int n = q->fieldCount();
            for (; !q->eof(); q->next()) {
                ++r.rows;
                for (int col = 0; col < n; ++col)
                    if (!q->fields(col).value().isNull()) ++r.values;
            }
            q->close();
            break;
        }
        case TracedStatement::Kind::Execute: {
            Params p = s.params;
            conn.execute(*s.sql, p);
            break;
        }
        case TracedStatement::Kind::Start:
            if (oneTransaction)
                conn.impl().execRaw("SAVEPOINT replay_" + std::to_string(++savepoints));
            else
                conn.startTransaction();
            break;
        case TracedStatement::Kind::Commit:
            if (!oneTransaction)
                conn.commit();
            else if (savepoints > 0)
                conn.impl().execRaw("RELEASE replay_" + std::to_string(savepoints--));
            break;
        case TracedStatement::Kind::Rollback:
            if (!oneTransaction) {
                conn.rollback();
            } else if (savepoints > 0) {
                const std::string sp = "replay_" + std::to_string(savepoints--);
                conn.impl().execRaw("ROLLBACK TO " + sp);
                conn.impl().execRaw("RELEASE " + sp);
            }
            break;
        }
        ++r.statements;
        if (seconds) (*seconds)[i] = std::chrono::duration<double>(Clock::now() - start).count();
        ++i;
    }
    return r;
}

} // namespace

ReplayResult replay(Connection& conn, const StatementTrace& trace, std::vector<double>* seconds) {
    return replayTrace(conn, trace, seconds, false);
}

ReplayResult replayInOneTransaction(Connection& conn, const StatementTrace& trace,
                                    std::vector<double>* seconds) {
    if (conn.inTransaction()) throw platform::Error("A transaction is already active");
    conn.impl().execRaw("BEGIN");
    ReplayResult r;
    try {
        r = replayTrace(conn, trace, seconds, true);
    } catch (...) {
        if (conn.inTransaction()) conn.impl().execRaw("ROLLBACK");
        throw;
    }
    conn.impl().execRaw("COMMIT");
    return r;
}

} // namespace platform::db
