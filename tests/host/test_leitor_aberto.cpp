// A start while another session holds a read open on the database (a generator streaming its
// rows, a transaction that has read): the host makes its session and hands the connection over,
// the plug-in takes it and its window opens, and the reader's transaction is still open at the end.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/session.h"
#include "platform/db/db.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;

void exec(sqlite3* h, const std::string& sql) {
    char* erro = nullptr;
    const int rc = sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &erro);
    EXPECT_EQ(rc, SQLITE_OK) << (erro ? erro : "") << " " << sql;
    sqlite3_free(erro);
}

// Opens a read transaction that has read every file of the session's database.
void AbreLeitura(sqlite3* h) {
    exec(h, "BEGIN");
    std::vector<std::string> arquivos;
    sqlite3_exec(
        h, "PRAGMA database_list",
        [](void* v, int, char** valores, char**) {
            static_cast<std::vector<std::string>*>(v)->push_back(valores[1]);
            return 0;
        },
        &arquivos, nullptr);
    ASSERT_GT(arquivos.size(), 2u);
    for (const std::string& a : arquivos)
        if (a != "temp") exec(h, "SELECT COUNT(*) FROM \"" + a + "\".sqlite_master");
    ASSERT_EQ(sqlite3_get_autocommit(h), 0);
}

struct Execucao {
    int code = -1;
    std::string output;
};

Execucao Shell(const std::string& cmd) {
    Execucao r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p))
        r.output += buf;
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string Entrega(platform::db::Connection& c) {
    std::string linhas;
    auto cur = c.openCursor("SELECT NAME, C_VALUE FROM OBRIX.OBRIX_SESSION ORDER BY N_VALUE");
    while (cur.next())
        linhas += cur.value(0).asString() + "=" + cur.value(1).asString() + ";";
    return linhas;
}

TEST(HostComLeitura, TheHandOverIsWrittenAndRemovedWhileAnotherSessionHoldsARead) {
    testsupport::TempDir pasta("obx-host-leitura");
    const std::string dir = pasta.path().string();
    HostSettings s{.databaseDir = dir, .user = "FISCAL", .serverName = "TESTE", .language = 1, .company = 1};
    { auto primeira = openHostSession(s); } // the database made
    auto leitor = platform::db::Connection::openDirectory(dir, false);
    AbreLeitura(leitor->sqliteHandle());

    // The read is held: a commit that writes a shared row does not wait for it.
    auto escritor = openHostSession(s);
    sqlite3_busy_timeout(escritor->sqliteHandle(), 0);
    escritor->startTransaction();
    escritor->execute("UPDATE OBRIX.VERSAO_SCHEMA SET PROGRAMA = PROGRAMA");
    EXPECT_NO_THROW(escritor->commit());
    EXPECT_FALSE(escritor->inTransaction());

    auto c = openHostSession(s);
    writeHandOver(*c, s);
    EXPECT_FALSE(c->inTransaction());
    EXPECT_EQ(Entrega(*c), "*BDE*SERVER NAME=TESTE;*BDE*PATH=" + dir +
                               ";*BDE*USER NAME=FISCAL;*BDE*LANGUAGE=1;*BDE*DEFAULT COMPANY=1;");
    // Written again: the earlier rows are replaced.
    writeHandOver(*c, s);
    EXPECT_EQ(c->selectValue("SELECT COUNT(*) FROM OBRIX.OBRIX_SESSION").asInt64(), 5);
    removeHandOver(*c);
    EXPECT_EQ(Entrega(*c), "");

    EXPECT_EQ(sqlite3_get_autocommit(leitor->sqliteHandle()), 0) << "the read is still open";
    exec(leitor->sqliteHandle(), "COMMIT");
}

TEST(HostComLeitura, TheHostStartsAndOpensTheAssessmentWhileAnotherSessionHoldsARead) {
    testsupport::TempDir pasta("obx-host-leitura");
    const fs::path db = pasta.path() / "db";
    {
        auto primeira = openHostSession({.databaseDir = db.string(),
                                         .user = "FISCAL",
                                         .serverName = "TESTE",
                                         .language = 1,
                                         .company = 1});
    }
    auto leitor = platform::db::Connection::openDirectory(db.string(), false);
    AbreLeitura(leitor->sqliteHandle());

    const fs::path roteiro = pasta.path() / "inicio.script";
    std::ofstream(roteiro) << "call Ex_F_ApuracaoIcmsIPI modeless\n"
                              "wait Apuração ICMS e IPI\n"
                              "close\n"
                              "wait F_Principal\n"
                              "quit\n";
    const std::string bin = fs::read_symlink("/proc/self/exe").parent_path().string();
    const Execucao r = Shell("cd '" + pasta.path().string() + "' && QT_QPA_PLATFORM=offscreen '" + bin +
                             "/obrix-host' --db '" + db.string() + "' --user FISCAL --script '" +
                             roteiro.string() + "' 2>&1");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("ORA-00054"), std::string::npos) << r.output;

    EXPECT_EQ(sqlite3_get_autocommit(leitor->sqliteHandle()), 0) << "the read is still open";
    EXPECT_EQ(leitor->selectValue("SELECT COUNT(*) FROM OBRIX.VERSAO_SCHEMA").asInt64(), 1);
    exec(leitor->sqliteHandle(), "COMMIT");
}

} // namespace
