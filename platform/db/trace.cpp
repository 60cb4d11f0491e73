#include "platform/db/trace.h"

#include <chrono>
#include <map>
#include <memory>

#include "platform/db/connection.h"
#include "platform/db/field.h"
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
}

ReplayResult replay(Connection& conn, const StatementTrace& trace, std::vector<double>* seconds) {
    using Clock = std::chrono::steady_clock;
    ReplayResult r;
    if (seconds) seconds->assign(trace.statements().size(), 0.0);
    std::map<const std::string*, std::unique_ptr<Query>> consultas;
    std::size_t i = 0;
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
            conn.startTransaction();
            break;
        case TracedStatement::Kind::Commit:
            conn.commit();
            break;
        case TracedStatement::Kind::Rollback:
            conn.rollback();
            break;
        }
        ++r.statements;
        if (seconds) (*seconds)[i] = std::chrono::duration<double>(Clock::now() - start).count();
        ++i;
    }
    return r;
}

} // namespace platform::db
