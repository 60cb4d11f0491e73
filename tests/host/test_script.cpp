// The host's script format, and the host end to end: a fresh database, the plug-in loaded
// and synchronised, its window opened and shot, exit 0.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "erpdb/demo.h"
#include "erpdb/schema.h"
#include "host/script.h"
#include "host/session.h"
#include "platform/db/db.h"

namespace fs = std::filesystem;

namespace {

TEST(ScriptFormat, Parses) {
    const auto steps = parseScript("# a comment\n"
                                   "\n"
                                   "call Ex_F_ApuracaoIcmsIPI modal\n"
                                   "  wait Apuração ICMS e IPI\n"
                                   "set Edit1 texto com  blanks\n"
                                   "answer yes Deseja excluir registro?\n"
                                   "quit\n");
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].verb, "call");
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].args, (std::vector<std::string>{"Ex_F_ApuracaoIcmsIPI", "modal"}));
    EXPECT_EQ(steps[1].text, "Apuração ICMS e IPI");
    EXPECT_EQ(steps[2].args[0], "Edit1");
    EXPECT_EQ(steps[2].rest, "texto com  blanks");
    EXPECT_EQ(steps[3].rest, "Deseja excluir registro?");
}

TEST(ScriptFormat, RejectsUnknownStepsAndMissingArguments) {
    struct {
        const char* script;
        const char* erro;
    } casos[] = {{"fly away\n", "line 1: unknown step 'fly'"},
                 {"quit\nclick\n", "line 2: 'click' needs 1 argument(s)"}};
    for (const auto& c : casos) {
        try {
            parseScript(c.script);
            ADD_FAILURE() << c.script;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.erro);
        }
    }
}

// --- end to end -------------------------------------------------------------------------

struct HostRun {
    int code = -1;
    std::string output;
};

// Runs a shell command; its exit code and what it wrote.
HostRun shell(const std::string& cmd) {
    HostRun r;
    FILE* p = popen(cmd.c_str(), "r");
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;)
        r.output.append(buffer, n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class HostEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("obrix_host_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "db");
    }
    void TearDown() override { fs::remove_all(dir); }

    HostRun host(const std::string& script) {
        const fs::path file = dir / "test.script";
        std::ofstream(file) << script;
        return run("--user FISCAL --script '" + file.string() + "'");
    }
    // Runs the host on the test's database from the test's folder.
    HostRun run(const std::string& arguments) {
        const std::string bin = fs::read_symlink("/proc/self/exe").parent_path().string();
        const std::string cmd = "cd '" + dir.string() + "' && QT_QPA_PLATFORM=offscreen '" + bin +
                                "/obrix-host' --db '" + (dir / "db").string() + "' " + arguments + " 2>&1";
        return shell(cmd);
    }
    fs::path dir;
};

TEST_F(HostEndToEnd, OpensTheMainWindowAndExits) {
    const fs::path shot = dir / "apuracao.png";
    const HostRun r = host("call Ex_F_ApuracaoIcmsIPI modeless\n"
                           "wait Apuração ICMS e IPI\n"
                           "screenshot " +
                           shot.string() +
                           "\n"
                           "expect-file " +
                           shot.string() +
                           "\n"
                           "close\n"
                           "wait F_Principal\n"
                           "quit\n");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(fs::is_regular_file(shot));
    EXPECT_GT(fs::file_size(shot), 0u);
    // The hand-over rows, with the password, are gone from the database.
    auto db = platform::db::Connection::openDirectory((dir / "db").string(), false);
    EXPECT_EQ(
        db->selectValue("SELECT COUNT(*) FROM OBRIX.OBRIX_SESSION WHERE NAME LIKE '*BDE*%'").asInteger(), 0);
}

TEST_F(HostEndToEnd, TheDemoPlaysEveryPieceAndCanRunAgain) {
    // The demo folder on a fresh demo database: the list, the demo month found by its date, a
    // new period with each tab of its detail window, the list again. A second run on the same
    // database plays the same way and leaves no period behind.
    const fs::path source = OBX_SOURCE_DIR;
    fs::remove_all(dir / "db");
    const std::string demo = "--demo --script '" + (source / "host" / "demo").string() + "'";
    const char* const shots[] = {"demo-apuracao",
                                 "demo-periodo-debitos-resumo",
                                 "demo-periodo-creditos-resumo",
                                 "demo-detalhe-parametros",
                                 "demo-detalhe-debitos",
                                 "demo-detalhe-creditos",
                                 "demo-detalhe-parcial",
                                 "demo-detalhe-fechamento",
                                 "demo-apuracao-nova",
                                 "demo-host"};
    for (int vez = 1; vez <= 2; ++vez) {
        fs::remove_all(dir / "var");
        fs::create_directories(dir / "var" / "out"); // as make demo gives the pieces
        const HostRun r = run(demo);
        ASSERT_EQ(r.code, 0) << "run " << vez << ": " << r.output;
        for (const char* shot : shots)
            EXPECT_GT(fs::file_size(dir / "var" / (std::string(shot) + ".png")), 0u) << shot;
        auto db = platform::db::Connection::openDirectory((dir / "db").string(), false);
        EXPECT_EQ(
            db->selectValue("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS WHERE CODIGO_EMPRESA = 1"
                            " AND DATA_INICIAL > TO_DATE('01/12/2023', 'DD/MM/YYYY')" // the closed "017" and
                                                                                      // older months
                            " AND ID_APURACAO_ICMS NOT IN (SELECT ID_APURACAO_ICMS_PARCIAL"
                            " FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS)")
                .asInteger(),
            1)
            << "run " << vez;
    }
    // The pictures of every piece stay for a look after the run.
    const fs::path kept = fs::path(OBX_BINARY_DIR) / "screenshots";
    fs::create_directories(kept);
    for (const auto& e : fs::directory_iterator(dir / "var"))
        if (e.path().extension() == ".png")
            fs::copy_file(e.path(), kept / e.path().filename(), fs::copy_options::overwrite_existing);
}

TEST_F(HostEndToEnd, AFolderPlaysItsPiecesInNameOrderEachFromTheMainWindow) {
    const fs::path pieces = dir / "pieces";
    fs::create_directories(pieces);
    // Written out of order; the second piece finds what the first one made.
    std::ofstream(pieces / "20-segunda.script") << "expect-file " << (dir / "primeira.png").string() << "\n"
                                                << "screenshot " << (dir / "segunda.png").string() << "\n";
    std::ofstream(pieces / "10-primeira.script") << "click ApuracaoIcmsIPI1\n"
                                                 << "wait Apuração ICMS e IPI\n"
                                                 << "screenshot " << (dir / "primeira.png").string() << "\n"
                                                 << "close\n"
                                                 << "wait F_Principal\n"
                                                 << "quit\n"
                                                 << "screenshot " << (dir / "nunca.png").string() << "\n";
    std::ofstream(pieces / "leia-me.txt") << "fly away\n";
    const HostRun ok = run("--script '" + pieces.string() + "'");
    EXPECT_EQ(ok.code, 0) << ok.output;
    EXPECT_TRUE(fs::is_regular_file(dir / "segunda.png"));
    EXPECT_FALSE(fs::exists(dir / "nunca.png")); // quit ends its piece only

    // A piece that leaves its window open fails the run, naming the piece and the window.
    std::ofstream(pieces / "10-primeira.script") << "click ApuracaoIcmsIPI1\n"
                                                 << "wait Apuração ICMS e IPI\n";
    const HostRun open = run("--script '" + pieces.string() + "'");
    EXPECT_EQ(open.code, 1) << open.output;
    EXPECT_NE(
        open.output.find(
            "10-primeira.script must end at the main window 'F_Principal'; open: 'Apuração ICMS e IPI'"),
        std::string::npos)
        << open.output;
}

TEST_F(HostEndToEnd, AnAnswerNoMessageTookFailsTheRun) {
    struct {
        const char* script;
        const char* why;
    } casos[] = {
        {"answer yes Deseja excluir registro?\nclick ApuracaoIcmsIPI1\nwait Apuração ICMS e IPI\nclose\n",
         "line 3 (wait Apuração ICMS e IPI) failed: the answer queued at line 1 is still waiting at the wait "
         "at line 3: "
         "no message 'Deseja excluir registro?' came"},
        {"answer ok\n",
         "the answer queued at line 1 is still waiting at the end of the script: no message came"},
    };
    for (const auto& c : casos) {
        const HostRun r = host(c.script);
        EXPECT_EQ(r.code, 1) << c.script << r.output;
        EXPECT_NE(r.output.find(c.why), std::string::npos) << r.output;
    }
}

TEST_F(HostEndToEnd, BadArgumentsAndScriptsStopTheStartWithTheirCause) {
    fs::create_directories(dir / "vazia");
    fs::create_directories(dir / "comentarios");
    std::ofstream(dir / "comentarios" / "10-nada.script") << "# only a comment\n";
    std::ofstream(dir / "ruim.script") << "quit\nfly away\n";
    const struct {
        std::string arguments;
        std::string message;
    } casos[] = {
        {"--script '" + (dir / "falta.script").string() + "'", "falta.script: no such script file or folder"},
        {"--script '" + (dir / "vazia").string() + "'", "vazia: the folder holds no *.script file"},
        {"--script '" + (dir / "comentarios").string() + "'", "comentarios: nothing to play"},
        {"--script '" + (dir / "ruim.script").string() + "'", "ruim.script: line 2: unknown step 'fly'"},
        {"--language pt", "--language 'pt': 1 (Portuguese), 2 (Spanish) or 3 (English)"},
        {"--language 4", "--language '4'"},
        {"--company x1", "--company 'x1': a company code"},
        {"--company 0", "--company '0'"},
        {"--config '" + (dir / "falta.conf").string() + "'",
         "the configuration file " + (dir / "falta.conf").string() + " does not exist"},
        {"--colour blue", "unknown argument '--colour'"},
        {"--user", "--user needs a value"},
    };
    for (const auto& c : casos) {
        const HostRun r = run(c.arguments);
        EXPECT_EQ(r.code, 2) << c.arguments << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.arguments << "\n" << r.output;
    }
}

TEST_F(HostEndToEnd, StepsGoOnlyWhereAUserCould) {
    // The detail window of a new period on a small demo database: the final date is read-only,
    // block K is mandatory for the company (its box disabled), the CAT 66 pages are hidden for
    // it, and the controls of a page not shown are hidden.
    fs::remove_all(dir / "db");
    erpdb::createDemoDatabase((dir / "db").string(), {.documents = 20});
    const std::string open = "click ApuracaoIcmsIPI1\nwait Apuração ICMS e IPI\nclick B_Novo\n"
                             "wait Apuração ICMS e IPI - Detalhe\n";
    const struct {
        const char* steps;
        const char* why;
    } casos[] = {
        {"choose PageControl1 Parâmetros\nset dtpDataFinal 01/01/2025\n", "'dtpDataFinal' is read-only"},
        {"choose PageControl1 Parâmetros\ntick chkGeraBlocoK off\n", "'chkGeraBlocoK' is disabled"},
        {"choose PageControl1 Débitos\nchoose pgDebitos Portaria CAT 66/2018\n",
         "the page 'Portaria CAT 66/2018' of 'pgDebitos' is hidden"},
        {"choose PageControl1 Débitos\nset DBEdt_HistoricoDevolucaoSaida 1\n",
         "'DBEdt_HistoricoDevolucaoSaida' is hidden"},
    };
    for (const auto& c : casos) {
        const HostRun r = host(open + c.steps);
        EXPECT_EQ(r.code, 1) << c.steps << r.output;
        EXPECT_NE(r.output.find("line 6 "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.why), std::string::npos) << r.output;
    }
}

TEST_F(HostEndToEnd, TheRightsOfTheOpenedWindowDecideInAUsersSession) {
    // A user who may neither insert, change nor delete in the assessment: the list's buttons are
    // off, the detail window opens read-only, and its "Detalhes" link refuses to add lines.
    // Nothing changes in the database.
    fs::remove_all(dir / "db");
    erpdb::createDemoDatabase((dir / "db").string(), {.documents = 20});
    {
        auto db = platform::db::Connection::openDirectory((dir / "db").string(), false);
        db->execute("INSERT INTO OBRIX.DIREITO_USUARIO (USUARIO, ROTINA, NO_INSERT, NO_UPDATE, NO_DELETE) "
                    "VALUES ('FISCAL', 'TF_ApuracaoIcmsIPI', 1, 1, 1)");
    }
    const auto contagem = [this] {
        auto db = platform::db::Connection::openDirectory((dir / "db").string(), false);
        return db
            ->selectValue("SELECT (SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS) * 1000000 + "
                          "(SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS_ITEM) * 1000 + "
                          "(SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_DIFAL_ITEM) FROM DUAL")
            .asInt64();
    };
    const std::int64_t antes = contagem();
    const std::string abre = "click ApuracaoIcmsIPI1\nwait Apuração ICMS e IPI\n"
                             "choose cxGrid1 Data Inicial=01/11/2024\n";
    const std::string detalhe = abre + "click B_Altera\nwait Apuração ICMS e IPI - Detalhe\n"
                                       "choose PageControl1 Fechamento\n";
    const std::string fim = "click B_Sair\nwait Apuração ICMS e IPI\nclose\nwait F_Principal\nquit\n";
    const struct {
        const char* nome;
        std::string passos;
        int codigo;
        const char* saida; // part of the output, or null
    } casos[] = {
        {"Novo da lista", abre + "click B_Novo\n", 1, "'B_Novo' is disabled"},
        {"Exclui da lista", abre + "click B_Exclui\n", 1, "'B_Exclui' is disabled"},
        {"Detalhes ICMS",
         detalhe + "answer ok Usuário sem permissão para alterar registros.\nclick Label15\n" + fim, 0,
         nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const HostRun r = host(c.passos);
        EXPECT_EQ(r.code, c.codigo) << r.output;
        if (c.saida) {
            EXPECT_NE(r.output.find(c.saida), std::string::npos) << r.output;
        }
    }
    EXPECT_EQ(contagem(), antes);
}

TEST_F(HostEndToEnd, TwoUsersOnOneDatabaseReadAndSaveSideBySide) {
    // One user keeps the detail window of the demo month open; meanwhile a second host starts
    // on the same database, opens the taxbooks list and saves the demo month's period. Both
    // sessions end well, and the first user's own hand-over was never touched by the second.
    fs::remove_all(dir / "db");
    erpdb::createDemoDatabase((dir / "db").string(), {.documents = 20});
    const fs::path aberto = dir / "a-aberto.png", pronto = dir / "b-pronto.png";
    std::ofstream(dir / "a.script")
        << "click ApuracaoIcmsIPI1\nwait Apuração ICMS e IPI\n"
           "choose cxGrid1 Data Inicial=01/11/2024\nclick B_Altera\n"
           "wait Apuração ICMS e IPI - Detalhe\nscreenshot "
        << aberto.string() << "\nexpect-file " << pronto.string()
        << " 120000\nclick B_Sair\nwait Apuração ICMS e IPI\nclose\nwait F_Principal\nquit\n";
    std::ofstream(dir / "b.script") << "click ParametroLivros1\nwait Parâmetros Livros Fiscais\nclose\n"
                                       "wait F_Principal\nclick ApuracaoIcmsIPI1\nwait Apuração ICMS e IPI\n"
                                       "choose cxGrid1 Data Inicial=01/11/2024\nclick B_Altera\n"
                                       "wait Apuração ICMS e IPI - Detalhe\nclick B_Grava\n"
                                       "wait Apuração ICMS e IPI\nscreenshot "
                                    << pronto.string() << "\nclose\nwait F_Principal\nquit\n";
    const std::string bin = fs::read_symlink("/proc/self/exe").parent_path().string();
    const auto comando = [&](const char* script, const char* usuario) {
        return "cd '" + dir.string() + "' && QT_QPA_PLATFORM=offscreen '" + bin + "/obrix-host' --db '" +
               (dir / "db").string() + "' --user " + usuario + " --script '" + (dir / script).string() +
               "' 2>&1";
    };
    // The first host in the background; its output and exit code go to files.
    const std::string saidaA = (dir / "a.out").string(), codigoA = (dir / "a.rc").string();
    ASSERT_EQ(std::system(("(" + comando("a.script", "FISCAL1") + " > '" + saidaA + "'; echo $? > '" +
                           codigoA + "') &")
                              .c_str()),
              0);
    // The second starts once the first shows its window (the first's screenshot says so).
    const HostRun espera =
        shell("for i in $(seq 1 600); do [ -s '" + aberto.string() + "' ] && exit 0; [ -s '" + codigoA +
              "' ] && exit 1; sleep 0.1; done; exit 1");
    ASSERT_EQ(espera.code, 0) << "the first host did not open its window";
    const HostRun b = shell(comando("b.script", "FISCAL2"));
    EXPECT_EQ(b.code, 0) << b.output;
    const HostRun a = shell("for i in $(seq 1 600); do [ -s '" + codigoA +
                            "' ] && break; sleep 0.1; done; cat '" + codigoA + "'; cat '" + saidaA + "'");
    EXPECT_EQ(a.output.substr(0, 2), "0\n") << a.output;
    EXPECT_EQ(a.output.find("ORA-00054"), std::string::npos) << a.output;
}

TEST_F(HostEndToEnd, TheHandOverGoesAlsoWhenNoPlugInLoads) {
    // A host without plug-ins beside it: the start fails, and no hand-over row (the password
    // among them) stays in the database.
    const fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
    const fs::path alone = dir / "alone";
    fs::create_directories(alone);
    fs::copy_file(bin / "obrix-host", alone / "obrix-host");
    for (const auto& e : fs::directory_iterator(bin)) // the shared libraries of the project, not the plug-ins
        if (e.path().filename().string().rfind("libobx_", 0) == 0 || e.path().filename() == "liberpdb.so")
            fs::copy_file(e.path(), alone / e.path().filename());
    std::ofstream(dir / "host.conf") << "USER NAME=fiscal\nPASSWORD=segredo-do-teste\n";
    const std::string cmd = "QT_QPA_PLATFORM=offscreen '" + (alone / "obrix-host").string() + "' --db '" +
                            (dir / "db").string() + "' --config '" + (dir / "host.conf").string() +
                            "' --script '" + (dir / "nada.script").string() + "' 2>&1";
    std::ofstream(dir / "nada.script") << "quit\n";
    const HostRun r = shell(cmd);
    const std::string& output = r.output;
    EXPECT_EQ(r.code, 2) << output;
    EXPECT_NE(output.find("no plug-in could be loaded"), std::string::npos) << output;
    auto db = platform::db::Connection::openDirectory((dir / "db").string(), false);
    EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM OBRIX.OBRIX_SESSION").asInteger(), 0);
}

TEST_F(HostEndToEnd, ErpdbDemoSaysWhatIsWrongAndFailsWhenItCannotReport) {
    const std::string tool = (fs::read_symlink("/proc/self/exe").parent_path() / "erpdb-demo").string();
    const std::string db = (dir / "demo").string();
    auto demo = [&](const std::string& arguments, const std::string& redirect = "") {
        return shell("'" + tool + "' " + arguments + (redirect.empty() ? " 2>&1" : redirect));
    };
    const struct {
        std::string arguments;
        int code;
        std::string message;
    } casos[] = {
        {"--db '" + db + "' --month 2101-01", 2, "--month '2101-01': a month from 2009-01 to 2100-12"},
        {"--db '" + db + "' --documents muitos", 2, "--documents 'muitos'"},
        {"--db '" + db + "' --seed -1", 2, "--seed '-1'"},
        {"--db '" + db + "' --frobnicate", 2, "unknown argument '--frobnicate'"},
        {"--documents 5", 2, "--db DIR is required"},
        {"--help", 0, "2009-01 to 2100-12"},
    };
    for (const auto& c : casos) {
        const HostRun r = demo(c.arguments);
        EXPECT_EQ(r.code, c.code) << c.arguments << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.arguments << "\n" << r.output;
    }
    EXPECT_FALSE(fs::exists(db)); // a refused argument makes nothing

    // Its report cannot be written: the database is made, but the run fails.
    const HostRun full = demo("--db '" + db + "' --documents 10", " 2>&1 >/dev/full");
    EXPECT_EQ(full.code, 1) << full.output;
    EXPECT_NE(full.output.find("cannot write to the standard output"), std::string::npos) << full.output;
    // A second run on the finished database says so and leaves it alone.
    const HostRun again = demo("--db '" + db + "' --documents 10");
    EXPECT_EQ(again.code, 1) << again.output;
    EXPECT_NE(again.output.find("já contém a base de demonstração"), std::string::npos) << again.output;
}

TEST_F(HostEndToEnd, WithoutADisplayItSaysItWaitsAndASignalEndsItCleanly) {
    // No display and no script: the host says what it waits for; SIGTERM ends it by its ordinary
    // path (LibExit, the hand-over removed, exit code 130).
    const std::string bin = fs::read_symlink("/proc/self/exe").parent_path().string();
    // Once it has said so, its signal handling is in place.
    const HostRun r =
        shell("cd '" + dir.string() + "' && (env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" + bin +
              "/obrix-host' --db '" + (dir / "db").string() + "' > out.txt 2>&1 & pid=$!; " +
              "for i in $(seq 300); do grep -q 'there is no display' out.txt && break; sleep 0.1; done; " +
              "kill -TERM $pid; wait $pid; rc=$?; cat out.txt; exit $rc)");
    EXPECT_EQ(r.code, 130) << r.output;
    EXPECT_NE(r.output.find("there is no display"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("ending on a signal"), std::string::npos) << r.output;
    auto db = platform::db::Connection::openDirectory((dir / "db").string(), false);
    EXPECT_EQ(db->selectValue("SELECT COUNT(*) FROM OBRIX.OBRIX_SESSION").asInteger(), 0);
}

TEST(HostSession, UserNamesAreTrimmedAndUpperCasedAsTheErpKeepsThem) {
    const std::pair<const char*, const char*> casos[] = {{"fiscal1", "FISCAL1"},
                                                         {" FISCAL1", "FISCAL1"},
                                                         {"Fiscal1 \t", "FISCAL1"},
                                                         {"joão", "JOÃO"},
                                                         {"", ""}};
    for (const auto& [typed, kept] : casos)
        EXPECT_EQ(erpUserName(typed), kept) << typed;
}

TEST_F(HostEndToEnd, MenuOpensTheWindowModally) {
    const HostRun r = host("click Ex_F_ApuracaoIcmsIPI1\n"
                           "click ApuracaoIcmsIPI1\n"
                           "wait F_ApuracaoIcmsIPI\n"
                           "close\n"
                           "quit\n");
    // The first step names no component: the script stops there.
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("line 1"), std::string::npos) << r.output;

    const HostRun ok = host("click ApuracaoIcmsIPI1\n"
                            "wait F_ApuracaoIcmsIPI\n"
                            "close\n"
                            "wait F_Principal\n"
                            "quit\n");
    EXPECT_EQ(ok.code, 0) << ok.output;
}

// A script that stops on the EFD window's error message (a file that cannot be written) ends
// the host with the script's failure code: the windows of the plug-in go before its code is
// unloaded, so the exit never crashes.
TEST_F(HostEndToEnd, AScriptStoppedOnTheEfdErrorEndsTheHostWithItsCode) {
    fs::remove_all(dir / "db");
    erpdb::createDemoDatabase((dir / "db").string(), {.documents = 20});
    {
        auto db = platform::db::Connection::openDirectory((dir / "db").string(), false);
        db->execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET DATA_FECHAMENTO = SYSDATE WHERE TIPO = 'P' AND "
                    "DATA_INICIAL = TO_DATE('01/11/2024', 'DD/MM/YYYY')");
    }
    const HostRun r = host("click ApuracaoIcmsIPI1\nwait Apuração ICMS e IPI\n"
                           "choose cxGrid1 Data Inicial=01/11/2024\nclick B_Altera\n"
                           "wait Apuração ICMS e IPI - Detalhe\nchoose PageControl1 Fechamento\n"
                           "choose PgcArquivos EFD\nset EdtSalvarEmEFD " +
                           (dir / "nao_existe" / "efd.txt").string() +
                           "\nclick SpeedButton10\n"
                           "wait Escrituração Fiscal Digital - V. 3.1.6\nclick B_Imprime\nquit\n");
    EXPECT_EQ(r.code, 1) << r.output; // -1: ended by a signal
    EXPECT_NE(r.output.find("Erro ao tentar gerar o arquivo!"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(dir / "nao_existe"));
}

TEST_F(HostEndToEnd, FailedStepSaysWhichAndWhy) {
    const HostRun r = host("call Ex_F_ApuracaoIcmsIPI modal\n"
                           "wait Janela Inexistente 300\n"
                           "quit\n");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("line 2"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("no window 'Janela Inexistente' after 300 ms"), std::string::npos) << r.output;
    const HostRun missing = host("expect-file " + (dir / "nada.txt").string() + "\n");
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.output.find("does not exist"), std::string::npos) << missing.output;
}

} // namespace
