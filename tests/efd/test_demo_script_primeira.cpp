// The demo's pieces of the first generation played in the host on a demo database: each writes
// var/out/efd-002.txt, efd-003.txt and efd-004.txt through the launch and the code's window, each
// file consistent with its code's register table and block 9, and the launch stamps each month.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/db/connection.h"
#include "support/arquivo_efd.h"
#include "support/shell.h"

namespace {

namespace fs = std::filesystem;

TEST(EfdDemoPiecePrimeira, EachPieceWritesItsMonthsFileThroughTheLaunch) {
    const fs::path dir = efdtest::PastaDaPeca("efd_demo_primeira");
    const std::string db = (dir / "db").string();
    const auto [codigoDemo, saidaDemo] = efdtest::CriaDemo(db);
    ASSERT_EQ(codigoDemo, 0) << saidaDemo;
    struct Caso {
        const char* peca;
        const char* codigo;
        const char* inicio;
    };
    const Caso casos[] = {{"48-efd-002.script", "002", "01/11/2009"},
                          {"51-efd-003.script", "003", "01/11/2010"},
                          {"55-efd-004.script", "004", "01/11/2011"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const fs::path peca = fs::path(OBX_SOURCE_DIR) / "host" / "demo" / c.peca;
        const auto [codigo, saida] = efdtest::TocaPecas(dir, db, peca);
        ASSERT_EQ(codigo, 0) << saida;
        const fs::path arquivo = dir / "var" / "out" / (std::string("efd-") + c.codigo + ".txt");
        ASSERT_TRUE(fs::is_regular_file(arquivo)) << saida;
        const auto a = efdtest::LeArquivoEFD(arquivo, c.codigo);
        EXPECT_EQ(efdtest::VerificaArquivoEFD(a, c.codigo), std::vector<std::string>{});
        EXPECT_EQ(a.Linhas.front().Campo("COD_VER"), c.codigo);
        EXPECT_GT(a.Registros("C100").size(), 0u);
        auto conexao = platform::db::Connection::openDirectory(db, false);
        EXPECT_EQ(conexao
                      ->selectValue(
                          std::string("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS WHERE CODIGO_EMPRESA = 1 "
                                      "AND DATA_INICIAL = TO_DATE('") +
                          c.inicio + "', 'DD/MM/YYYY') AND DATA_GERACAO_EFD IS NOT NULL")
                      .asInteger(),
                  1);
    }
    fs::remove_all(dir);
}

} // namespace
