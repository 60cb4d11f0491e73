// The SQL console: rows joined by "|", errors on stderr with exit status 1.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path consolePath() {
    return fs::read_symlink("/proc/self/exe").parent_path() / "orasql";
}

struct Result {
    int status;
    std::string out;
};

Result run(const std::string& args) {
    std::string cmd = consolePath().string() + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    Result r{-1, {}};
    if (!p) return r;
    std::array<char, 4096> buf{};
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

TEST(Console, RunsStatementsAndScriptsAndReportsErrors) {
    if (!fs::exists(consolePath())) GTEST_SKIP() << "orasql not built beside the tests";
    fs::path dir = fs::temp_directory_path() / ("obx_orasql_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::path script = dir / "script.sql";
    std::ofstream(script)
        << "CREATE TABLE OBRIX_FIS.T (ID NUMBER(10), NOME VARCHAR2(20), VALOR NUMBER(15,2), DATA DATE);\n"
           "INSERT INTO OBRIX_FIS.T VALUES (1, 'um', 1.5, DATE '2024-12-01');\n"
           "INSERT INTO OBRIX_FIS.T (ID) VALUES (2);\n"
           "BEGIN\n  UPDATE OBRIX_FIS.T SET NOME = 'dois' WHERE ID = 2;\nEND;\n/\n"
           "SELECT ID, NOME, VALOR, DATA FROM OBRIX_FIS.T ORDER BY ID;\n";
    Result r = run("--db " + (dir / "db").string() + " " + script.string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "1|um|1,5|01/12/2024\n2|dois||\n");

    // The directory keeps the data for the next run.
    r = run("--db " + (dir / "db").string() +
            " -e \"SELECT COUNT(*) FROM OBRIX_FIS.T\" -e \"SELECT 'a' || NULL FROM DUAL\"");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "2\na\n");

    r = run("--memory -e \"SELECT * FROM OBRIX_FIS.NAO_EXISTE\"");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("ORA-00942: table or view does not exist"), std::string::npos) << r.out;

    // A transaction opened by SET TRANSACTION stays open until COMMIT; what is left open at the
    // end is rolled back.
    fs::path tx = dir / "tx.sql";
    std::ofstream(tx) << "SET TRANSACTION READ WRITE;\nINSERT INTO OBRIX_FIS.T (ID) VALUES (3);\nCOMMIT;\n"
                         "SET TRANSACTION READ WRITE;\nINSERT INTO OBRIX_FIS.T (ID) VALUES (4);\n";
    r = run("--db " + (dir / "db").string() + " " + tx.string());
    EXPECT_EQ(r.status, 0) << r.out;
    r = run("--db " + (dir / "db").string() +
            " -e \"SELECT LISTAGG(ID, ',') WITHIN GROUP (ORDER BY ID) FROM OBRIX_FIS.T\"");
    EXPECT_EQ(r.out, "1,2,3\n");

    // The help says how statements commit.
    r = run("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("commits at once unless a transaction is open"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("SET TRANSACTION"), std::string::npos) << r.out;
    fs::remove_all(dir);
}

TEST(Console, ValuesThatWouldBreakTheLineAreQuoted) {
    if (!fs::exists(consolePath())) GTEST_SKIP() << "orasql not built beside the tests";
    Result r = run("--memory -e \"SELECT 'a|b', 'linha' || CHR(10) || 'dois', 'diz \\\"oi\\\"', '\\\"x', "
                   "'simples' FROM DUAL\"");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "\"a|b\"|\"linha\ndois\"|diz \"oi\"|\"\"\"x\"|simples\n");
}

TEST(Console, ShowsWhatTheFileSystemSaid) {
    if (!fs::exists(consolePath())) GTEST_SKIP() << "orasql not built beside the tests";
    fs::path dir = fs::temp_directory_path() / ("obx_orasql_io_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "OBRIX.db"); // a folder where the main file should be
    Result r = run("--db " + dir.string() + " -e \"SELECT 1 FROM DUAL\"");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("ORA-12154"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find((dir / "OBRIX.db").string()), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Is a directory"), std::string::npos) << r.out;
    fs::remove_all(dir);
}

} // namespace
