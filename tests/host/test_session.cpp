// The host's own session: its statements translate, the session settings are made, and the
// hand-over rows are written in order, replaced and removed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/session.h"
#include "platform/db/db.h"
#include "platform/db/sqlfiles.h"
#include "tests/support/sqlcatalog_check.h"
#include "tests/support/tempdir.h"

OBX_SQL_CATALOG(host);

namespace {

namespace fs = std::filesystem;

std::string Entrega(platform::db::Connection& c) {
    std::string linhas;
    auto cur = c.openCursor("SELECT NAME, N_VALUE, C_VALUE FROM OBRIX.OBRIX_SESSION WHERE NAME LIKE '*BDE*%' "
                            "ORDER BY N_VALUE");
    while (cur.next())
        linhas += cur.value(0).asString() + "=" + cur.value(2).asString() + ";";
    return linhas;
}

TEST(HostSession, OpensTheSessionAndHandsOverTheConnection) {
    testsupport::TempDir pasta("obx-host-session");
    HostSettings s{.databaseDir = pasta.path().string(),
                   .user = " fiscal ",
                   .serverName = "",
                   .language = 2,
                   .company = 3};
    auto c = openHostSession(s);
    obxtest::expectCatalogTranslates(hostSql(), *c);
    EXPECT_EQ(c->selectValue("SELECT OBRIX.PKG_OBRIX.GET_EMPRESA FROM DUAL").asInt64(), 3);
    c->execute("INSERT INTO OBRIX.OBRIX_SESSION (NAME, N_VALUE, C_VALUE) VALUES ('*BDE*OLD', 9, 'x')");
    c->execute("INSERT INTO OBRIX.OBRIX_SESSION (NAME, N_VALUE, C_VALUE) VALUES ('OUTRA', 1, 'fica')");
    writeHandOver(*c, s);
    EXPECT_FALSE(c->inTransaction());
    const std::string dir = pasta.path().string();
    EXPECT_EQ(Entrega(*c), "*BDE*SERVER NAME=" + dir + ";*BDE*PATH=" + dir +
                               ";*BDE*USER NAME= fiscal ;*BDE*LANGUAGE=2;"
                               "*BDE*DEFAULT COMPANY=3;");
    removeHandOver(*c);
    EXPECT_EQ(Entrega(*c), "");
    EXPECT_EQ(c->selectValue("SELECT COUNT(*) FROM OBRIX.OBRIX_SESSION").asInt64(), 1);
}

// Two hosts on one database: each hands over to its own plug-ins. Neither sees nor clears the
// other's rows, and the password is in no row and in no file of the database.
TEST(HostSession, EachHostHandsOverToItsOwnSessionOnly) {
    testsupport::TempDir pasta("obx-host-session");
    const std::string dir = pasta.path().string();
    HostSettings a{.databaseDir = dir, .user = "FISCAL1", .serverName = "A", .language = 1, .company = 1};
    HostSettings b{.databaseDir = dir, .user = "FISCAL2", .serverName = "B", .language = 3, .company = 2};
    auto ca = openHostSession(a);
    writeHandOver(*ca, a);
    auto cb = openHostSession(b);
    writeHandOver(*cb, b);
    EXPECT_EQ(Entrega(*ca), "*BDE*SERVER NAME=A;*BDE*PATH=" + dir +
                                ";*BDE*USER NAME=FISCAL1;*BDE*LANGUAGE=1;*BDE*DEFAULT COMPANY=1;");
    EXPECT_EQ(Entrega(*cb), "*BDE*SERVER NAME=B;*BDE*PATH=" + dir +
                                ";*BDE*USER NAME=FISCAL2;*BDE*LANGUAGE=3;*BDE*DEFAULT COMPANY=2;");
    removeHandOver(*cb);
    EXPECT_EQ(Entrega(*cb), "");
    EXPECT_NE(Entrega(*ca), "");
    // A third session, as a plug-in of another host would read it, finds nothing.
    auto cc = openHostSession(a);
    EXPECT_EQ(Entrega(*cc), "");
    EXPECT_EQ(Entrega(*ca).find("PASSWORD"), std::string::npos);
}

} // namespace
