#include "platform/db/trace.h"

#include <chrono>

#include "platform/db/connection.h"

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
    std::size_t i = 0;
    for (const TracedStatement& s : trace.statements()) {
        const auto start = seconds ? Clock::now() : Clock::time_point();
        switch (s.kind) {
        case TracedStatement::Kind::Query: {
            Cursor c = conn.openCursor(*s.sql, s.params);
            const int n = c.columnCount();
            while (c.next()) {
                ++r.rows;
                for (int col = 0; col < n; ++col)
                    if (!c.value(col).isNull()) ++r.values;
            }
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
