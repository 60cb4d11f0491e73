// The demo's "017" piece played in the host on a fresh demo database: December 2023 of the São
// Paulo group, closed in the demo, reaches var/out/efd-017.txt through the launch in layout "017",
// with its own assessment in block E, and the launch stamps the generation.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "platform/db/connection.h"
#include "support/arquivo_efd.h"
#include "support/shell.h"

namespace {

namespace fs = std::filesystem;

TEST(EfdDemoPiece017, GeneratesDecember2023InLayout017ThroughTheLaunch) {
    const fs::path dir = efdtest::PastaDaPeca("efd_demo_017");
    const std::string db = (dir / "db").string();
    // The demo as `make demo` makes it: its months hold the exports its pieces answer the listing of.
    const auto demo = efdtest::CriaDemo(db);
    ASSERT_EQ(demo.first, 0) << demo.second;
    const fs::path peca = fs::path(OBX_SOURCE_DIR) / "host" / "demo" / "42-efd-017.script";
    const auto r = efdtest::TocaPecas(dir, db, peca);
    ASSERT_EQ(r.first, 0) << r.second;
    const auto a = efdtest::LeArquivoEFD(dir / "var" / "out" / "efd-017.txt");
    EXPECT_EQ(efdtest::VerificaArquivoEFD(a, "017"), std::vector<std::string>{});
    EXPECT_EQ(a.Linhas.front().Campo(1), "017");
    EXPECT_EQ(a.Linhas.front().Campo(3), "01122023");
    // The month's own assessment: its documents' debits and credits and the adjustments entered by
    // hand (SP000202, 150,00, and the month's CIAP credit, SP020799, G110's ICMS_APROP); what is
    // left to pay is paid by E116, or carried as a credit.
    ASSERT_EQ(a.Registros("E110").size(), 1u);
    const auto e110 = a.Registros("E110").at(0);
    ASSERT_EQ(a.Registros("E111").size(), 2u);
    EXPECT_EQ(a.Registros("E111").at(0).Campo(1), "SP000202");
    EXPECT_EQ(a.Registros("E111").at(0).Campo(3), "150,00");
    EXPECT_EQ(a.Registros("E111").at(1).Campo(1), "SP020799");
    EXPECT_EQ(a.Registros("E111").at(1).Campo(3), a.Registros("G110").at(0).Campo(8));
    EXPECT_EQ(e110.Campo(3), "150,00");
    const auto centavos = [](const std::string& v) {
        std::string x = v;
        for (char& ch : x)
            if (ch == ',') ch = '.';
        return std::llround(std::stod(x) * 100);
    };
    EXPECT_GT(centavos(e110.Campo(1)), 0);
    EXPECT_GT(centavos(e110.Campo(5)), 0);
    // Guide 3.1.6, E110 fields 11 to 14: the balance of debits and credits, less the deductions,
    // is paid or carried.
    long long saldo = 0;
    for (std::size_t i = 1; i <= 4; ++i)
        saldo += centavos(e110.Campo(i));
    for (std::size_t i = 5; i <= 9; ++i)
        saldo -= centavos(e110.Campo(i));
    EXPECT_EQ(centavos(e110.Campo(12)) - centavos(e110.Campo(13)), saldo - centavos(e110.Campo(11)));
    long long pago = 0;
    for (const auto& l : a.Registros("E116"))
        if (l.Campo(1) == "000") pago += centavos(l.Campo(2));
    EXPECT_EQ(pago, centavos(e110.Campo(12)));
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
