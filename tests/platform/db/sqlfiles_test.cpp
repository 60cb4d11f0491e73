// The embedded statement files: lookup by path, the closing "/" of a script, a missing name.
#include <gtest/gtest.h>

#include "helpers.h"
#include "platform/core/errors.h"
#include "platform/db/sqlfiles.h"
#include "tests/support/sqlcatalog_check.h"

OBX_SQL_CATALOG(dbtest);

TEST(SqlFiles, LooksUpByPathAndRunsTheStatement) {
    const auto& catalog = dbtestSql();
    EXPECT_EQ(catalog.names(), (std::vector<std::string>{"sub/nvl", "um"}));
    EXPECT_EQ(catalog.text("um"), "SELECT 1 AS UM\n  FROM DUAL");
    EXPECT_TRUE(catalog.contains("sub/nvl"));
    EXPECT_FALSE(catalog.contains("sub"));
    try {
        (void)catalog.text("nenhum");
        FAIL() << "a missing file must raise";
    } catch (const platform::Error& e) {
        EXPECT_NE(std::string(e.what()).find("nenhum.sql"), std::string::npos) << e.what();
    }
    auto c = dbtest::memory();
    EXPECT_EQ(dbtest::rows(*c, catalog.text("um")), "1");
    obxtest::expectCatalogTranslates(catalog, *c);
}
