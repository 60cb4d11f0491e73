// The São Paulo pieces of the demo, the group's GIA and Sintegra of the demo month through the
// launch of the detail window, played alone in the host on a demo database whose month the test
// closes as the closing piece of the demo leaves it; the files and the launch's stamps read.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "erpdb/demo.h"
#include "platform/db/connection.h"

namespace fs = std::filesystem;

namespace {

std::string Conteudo(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(PecasDemoSaoPaulo, GiaAndSintegraOfTheClosedMonthThroughTheLaunch) {
    const fs::path dir = fs::temp_directory_path() / ("obx_pecas_sp_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "var" / "out");
    erpdb::createDemoDatabase((dir / "db").string(), {.documents = 400});
    {
        auto c = platform::db::Connection::openDirectory((dir / "db").string(), false);
        c->execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET DATA_FECHAMENTO = DATA_FINAL + 5, USUARIO_FECHAMENTO "
                   "= 'OBRIX' "
                   "WHERE CODIGO_EMPRESA = 1 AND TIPO = 'P' AND DATA_FECHAMENTO IS NULL");
    }
    // The two pieces of the demo folder, alone.
    const fs::path pecas = dir / "pecas";
    fs::create_directories(pecas);
    for (const char* peca : {"70-gia-sp.script", "75-sintegra.script"})
        fs::copy_file(fs::path(OBX_SOURCE_DIR) / "host" / "demo" / peca, pecas / peca);
    const std::string cmd = "cd '" + dir.string() + "' && QT_QPA_PLATFORM=offscreen '" + OBX_BINARY_DIR +
                            "/bin/obrix-host' --db '" + (dir / "db").string() + "' --script '" +
                            pecas.string() + "' 2>&1";
    std::string saida;
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;)
        saida.append(buffer, n);
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << saida;

    // The São Paulo GIA: the master record first, the header of the period next.
    const std::string gia = Conteudo(dir / "var" / "out" / "gia-sp.txt");
    ASSERT_GT(gia.size(), 4u);
    EXPECT_EQ(gia.substr(0, 2), "01");
    EXPECT_NE(gia.find("\r\n05"), std::string::npos);
    // The Sintegra of the group: every record type the month has, with the inventory.
    std::set<std::string> tipos;
    const std::string sintegra = Conteudo(dir / "var" / "out" / "sintegra.txt");
    for (std::size_t i = 0; i < sintegra.size(); i = sintegra.find("\r\n", i) + 2) {
        tipos.insert(sintegra.substr(i, 2));
        if (sintegra.find("\r\n", i) == std::string::npos) break;
    }
    EXPECT_EQ(tipos, (std::set<std::string>{"10", "11", "50", "51", "53", "54", "61", "70", "71", "74", "75",
                                            "76", "77", "85", "86", "90"}));
    // The launch stamped both generations on the period.
    auto c = platform::db::Connection::openDirectory((dir / "db").string(), false);
    EXPECT_EQ(
        c->selectValue("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS WHERE CODIGO_EMPRESA = 1 AND TIPO = 'P' "
                       "AND USUARIO_GERACAO_GIA IS NOT NULL AND USUARIO_GERACAO_SINTEGRA IS NOT NULL")
            .asInt64(),
        1);
    c.reset();
    fs::remove_all(dir);
}

} // namespace
