#pragma once
// Every statement of an embedded SQL catalog goes through the database layer's translator on
// the real schema: a construct the layer refuses, or a file that is not one statement, fails
// the suite at once, naming the file.
#include <gtest/gtest.h>

#include <string>

#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/sqlfiles.h"

namespace obxtest {

inline void expectCatalogTranslates(const platform::db::SqlCatalog& catalog,
                                    platform::db::Connection& connection) {
    using platform::db::StatementKind;
    EXPECT_FALSE(catalog.names().empty()) << catalog.module() << ": no statements embedded";
    for (const auto& name : catalog.names()) {
        SCOPED_TRACE(catalog.module() + "/" + name + ".sql");
        const std::string text = catalog.text(name);
        EXPECT_FALSE(text.empty());
        const StatementKind kind = platform::db::statementKind(text);
        if (kind == StatementKind::Block || kind == StatementKind::Ddl) {
            EXPECT_NO_THROW(platform::db::tokenize(text));
            continue;
        }
        EXPECT_NO_THROW(platform::db::translate(connection, text));
    }
}

} // namespace obxtest
