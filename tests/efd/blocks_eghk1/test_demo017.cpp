// The demo's "017" piece played in the host on a fresh demo database: December 2023 of the São
// Paulo group, closed in the demo, reaches var/out/efd-017.txt through the launch in layout "017",
// with its own assessment in block E, and the launch stamps the generation.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/db/connection.h"
#include "support/arquivo_efd.h"
#include "support/shell.h"

namespace {

namespace fs = std::filesystem;
using efdtest::Shell;

TEST(EfdDemoPiece017, GeneratesDecember2023InLayout017ThroughTheLaunch) {
    const fs::path dir = fs::temp_directory_path() / ("efd_demo_017_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "var" / "out");
    const std::string bin = fs::read_symlink("/proc/self/exe").parent_path().string();
    const std::string db = (dir / "db").string();
    const auto demo = Shell("'" + bin + "/erpdb-demo' --db '" + db + "' --documents 200 2>&1");
    ASSERT_EQ(demo.first, 0) << demo.second;
    const fs::path peca = fs::path(OBX_SOURCE_DIR) / "host" / "demo" / "42-efd-017.script";
    const auto r = Shell("cd '" + dir.string() + "' && QT_QPA_PLATFORM=offscreen '" + bin +
                         "/obrix-host' --db '" + db + "' --script '" + peca.string() + "' 2>&1");
    ASSERT_EQ(r.first, 0) << r.second;
    const auto a = efdtest::LeArquivoEFD(dir / "var" / "out" / "efd-017.txt");
    EXPECT_EQ(efdtest::VerificaArquivoEFD(a, "017"), std::vector<std::string>{});
    EXPECT_EQ(a.Linhas.front().Campo(1), "017");
    EXPECT_EQ(a.Linhas.front().Campo(3), "01122023");
    EXPECT_EQ(a.Registros("E110").at(0).Campo(12), "150,00");
    EXPECT_EQ(a.Registros("E111").at(0).Campo(1), "SP000202");
    EXPECT_EQ(a.Registros("E116").at(0).Campo(2), "150,00");
    EXPECT_GT(fs::file_size(dir / "var" / "demo-efd-017.png"), 0u);
    auto c = platform::db::Connection::openDirectory(db, false);
    EXPECT_EQ(
        c->selectValue("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS WHERE CODIGO_EMPRESA = 1 AND"
                       " DATA_INICIAL = TO_DATE('01/12/2023', 'DD/MM/YYYY') AND DATA_GERACAO_EFD IS NOT NULL")
            .asInteger(),
        1);
    fs::remove_all(dir);
}

} // namespace
