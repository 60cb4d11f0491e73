// The demo's "010" piece played in the host on a demo database: the file of November 2016 of the
// São Paulo group's principal company reaches var/out/efd-010.txt through the launch, is valid
// line by line against the "010" register table and its block 9, and carries the documents of the
// run company alone (the layout of 2016 names one establishment).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/db/connection.h"
#include "support/arquivo_efd.h"
#include "support/shell.h"

namespace {

namespace fs = std::filesystem;

TEST(EfdDemo010, TheNovember2016FileThroughTheLaunch) {
    const fs::path dir = fs::temp_directory_path() / ("efd_demo_010_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "var" / "out");
    const std::string bin = fs::read_symlink("/proc/self/exe").parent_path().string();
    const std::string db = (dir / "db").string();
    const auto demo = efdtest::Shell("'" + bin + "/erpdb-demo' --db '" + db + "' 2>&1");
    ASSERT_EQ(demo.first, 0) << demo.second;
    const fs::path peca = fs::path(OBX_SOURCE_DIR) / "host" / "demo" / "55-efd-010.script";
    const auto r = efdtest::Shell("cd '" + dir.string() + "' && QT_QPA_PLATFORM=offscreen '" + bin +
                                  "/obrix-host' --db '" + db + "' --script '" + peca.string() + "' 2>&1");
    ASSERT_EQ(r.first, 0) << r.second;
    const fs::path arquivo = dir / "var" / "out" / "efd-010.txt";
    ASSERT_TRUE(fs::is_regular_file(arquivo)) << r.second;
    const auto a = efdtest::LeArquivoEFD(arquivo, "010");
    EXPECT_EQ(efdtest::VerificaArquivoEFD(a, "010"), std::vector<std::string>{});
    ASSERT_FALSE(a.Linhas.empty());
    EXPECT_EQ(a.Linhas.front().Campo("COD_VER"), "010");
    EXPECT_EQ(a.Linhas.front().Campo("DT_INI"), "01112016");
    EXPECT_EQ(a.Linhas.front().Campo("DT_FIN"), "30112016");
    for (const auto& l : a.Registros("9900"))
        EXPECT_NE(efd::TLeiaute::DoCodigo("010").Registro(l.Campo("REG_BLC")), nullptr) << l.Campo("REG_BLC");
    // The run company's own outgoing notes of the month, counted over the document table itself,
    // are the file's own outgoing C100 lines (situation 05, the voided numbers, apart); the
    // group's other company has notes of the month that the file does not carry.
    auto c = platform::db::Connection::openDirectory(db, false);
    const auto notas = [&](int empresa) {
        return c
            ->selectValue("SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL WHERE CODIGO_EMPRESA = " +
                          std::to_string(empresa) +
                          " AND REGISTRO_EFD = 'C100' AND TIPO_DOCUMENTO = 1 AND EMITENTE = 0"
                          " AND DATA_EMISSAO >= TO_DATE('01/11/2016', 'DD/MM/YYYY')"
                          " AND DATA_EMISSAO < TO_DATE('01/12/2016', 'DD/MM/YYYY')")
            .asInt64();
    };
    long long saidasProprias = 0;
    for (const auto& l : a.Registros("C100"))
        if (l.Campo("IND_OPER") == "1" && l.Campo("IND_EMIT") == "0" && l.Campo("COD_SIT") != "05")
            ++saidasProprias;
    EXPECT_GT(saidasProprias, 0);
    EXPECT_EQ(saidasProprias, notas(1));
    EXPECT_GT(notas(2), 0);
    EXPECT_GT(fs::file_size(dir / "var" / "demo-efd-010.png"), 0u);
    fs::remove_all(dir);
}

} // namespace
