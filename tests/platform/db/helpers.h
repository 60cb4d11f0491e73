#pragma once
// Small helpers of the database layer's tests.
#include <memory>
#include <string>

#include <sqlite3.h>

#include "platform/db/db.h"

using platform::Variant;

namespace dbtest {

// Rows of a query: values joined by "|", rows by "\n" (asString of every field).
inline std::string rows(platform::db::Connection& c, const std::string& sql,
                        const platform::db::Params& params = platform::db::Params()) {
    platform::db::Query q(c);
    q.sql().setText(sql);
    platform::db::assignParams(q, params);
    q.open();
    std::string out;
    for (; !q.eof(); q.next()) {
        if (!out.empty()) out += "\n";
        for (int i = 0; i < q.fieldCount(); ++i) {
            if (i) out += "|";
            out += q.fields(i).asString();
        }
    }
    return out;
}

// The compiled statements the session's engine holds (those kept by queries and by statement reuse).
inline int statementsOn(platform::db::Connection& c) {
    int n = 0;
    for (sqlite3_stmt* s = sqlite3_next_stmt(c.sqliteHandle(), nullptr); s;
         s = sqlite3_next_stmt(c.sqliteHandle(), s))
        ++n;
    return n;
}

// A fresh in-memory database with the session in Brazilian settings.
inline std::unique_ptr<platform::db::Connection> memory() {
    auto c = platform::db::Connection::openMemory();
    c->nls().decimalSep = ',';
    c->nls().groupSep = '.';
    c->nls().dateFormat = "DD/MM/YYYY";
    return c;
}

} // namespace dbtest
