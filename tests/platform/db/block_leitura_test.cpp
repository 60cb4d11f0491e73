// Anonymous blocks while another session holds a read open: a block that changes nothing (a session
// procedure: the session's settings, the routine of the rights) never waits for the reader; a block
// that changes a row commits it at once, and the reader keeps seeing what it began on.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "helpers.h"

using namespace platform::db;
using dbtest::rows;

namespace {

namespace fs = std::filesystem;

void exec(sqlite3* h, const std::string& sql) {
    char* erro = nullptr;
    const int rc = sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &erro);
    EXPECT_EQ(rc, SQLITE_OK) << (erro ? erro : "") << " " << sql;
    sqlite3_free(erro);
}

TEST(BlocoComLeitura, ABlockThatChangesNothingNeverWaitsForAnotherSessionsRead) {
    const fs::path dir = fs::temp_directory_path() / ("obx_db_bloco_leitura_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    Registry::global().registerProcedure("OBRIX.PKG_TESTE_SESSAO.DEFINE", {{"p_valor"}},
                                         [](CallContext& c, ProcedureCall& call) {
                                             c.connection().setSessionValue("TESTE", call.arg("p_valor"));
                                         });
    {
        auto criador = Connection::openDirectory(dir.string());
        criador->executeScript("CREATE TABLE OBRIX_FIS.LINHA (ID NUMBER(10) PRIMARY KEY, VALOR NUMBER(10));\n"
                               "CREATE TABLE OBRIX.OUTRA (ID NUMBER(10));\n");
        criador->execute("INSERT INTO OBRIX_FIS.LINHA (ID, VALOR) VALUES (1, 10)");
        criador->execute("INSERT INTO OBRIX.OUTRA (ID) VALUES (1)");
    }
    // The reader: a read transaction that has read both schemas.
    auto leitor = Connection::openDirectory(dir.string(), false);
    exec(leitor->sqliteHandle(), "BEGIN");
    EXPECT_EQ(rows(*leitor, "SELECT VALOR FROM OBRIX_FIS.LINHA"), "10");
    EXPECT_EQ(rows(*leitor, "SELECT ID FROM OBRIX.OUTRA"), "1");
    ASSERT_TRUE(leitor->inTransaction());

    // The session gives up at once where it would wait.
    auto sessao = Connection::openDirectory(dir.string(), false);
    sqlite3_busy_timeout(sessao->sqliteHandle(), 0);
    EXPECT_NO_THROW(sessao->execute("BEGIN OBRIX.PKG_TESTE_SESSAO.DEFINE(p_valor => 'x'); END;"));
    EXPECT_FALSE(sessao->inTransaction());
    EXPECT_EQ(sessao->sessionValue("TESTE").asString(), "x");
    // A block whose statement changes no row (none matches) changes nothing either.
    EXPECT_NO_THROW(sessao->execute("BEGIN UPDATE OBRIX_FIS.LINHA SET VALOR = 0 WHERE ID = 99; END;"));
    EXPECT_FALSE(sessao->inTransaction());

    // A block that changes a row commits it beside the reader, which keeps its snapshot.
    EXPECT_NO_THROW(sessao->execute("BEGIN UPDATE OBRIX_FIS.LINHA SET VALOR = 20 WHERE ID = 1; END;"));
    EXPECT_FALSE(sessao->inTransaction());
    EXPECT_EQ(rows(*sessao, "SELECT VALOR FROM OBRIX_FIS.LINHA"), "20");
    EXPECT_TRUE(leitor->inTransaction()) << "the read is still open";
    EXPECT_EQ(rows(*leitor, "SELECT VALOR FROM OBRIX_FIS.LINHA"), "10");
    exec(leitor->sqliteHandle(), "COMMIT");
    EXPECT_EQ(rows(*leitor, "SELECT VALOR FROM OBRIX_FIS.LINHA"), "20");

    Registry::global().unregister("OBRIX.PKG_TESTE_SESSAO.DEFINE");
    sessao.reset();
    leitor.reset();
    fs::remove_all(dir);
}

} // namespace
