// The demo's EFD piece played in the host on a demo database whose São Paulo month the test closes
// itself: the file reaches var/out/efd-018.txt through the launch, is consistent with the layout,
// and the launch stamps the generation.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/db/connection.h"
#include "support/arquivo_efd.h"
#include "support/shell.h"

namespace {

namespace fs = std::filesystem;

fs::path Peca() {
    return fs::path(OBX_SOURCE_DIR) / "host" / "demo" / "41-efd-018.script";
}

TEST(EfdDemoPiece, GeneratesTheDemoMonthsFileThroughTheLaunch) {
    const fs::path dir = efdtest::PastaDaPeca("efd_demo_piece");
    const std::string db = (dir / "db").string();
    const auto demo = efdtest::CriaDemo(db, 300);
    ASSERT_EQ(demo.first, 0) << demo.second;
    {
        auto c = platform::db::Connection::openDirectory(db, false);
        // The demo month's electronic document without a valid access key, put right as the user
        // would before the file (the launch refuses the EFD while the period has such a document).
        c->execute("UPDATE OBRIX_NFE.NOTA_FISCAL SET CHAVE_ACESSO = LPAD(TO_CHAR(ID_NOTA_FISCAL), 44, '3') "
                   "WHERE TRIM(MODELO) IN ('55', '57', '65', '67') AND (CHAVE_ACESSO IS NULL OR "
                   "LENGTH(CHAVE_ACESSO) "
                   "<> 44)");
        c->execute(
            "UPDATE OBRIX_FIS.APURACAO_ICMS SET USUARIO_FECHAMENTO = 'OBRIX', DATA_FECHAMENTO = DATA_FINAL + "
            "5 "
            "WHERE CODIGO_EMPRESA = 1 AND TIPO = 'P' AND DATA_INICIAL = TO_DATE('01/11/2024', 'DD/MM/YYYY') "
            "AND DATA_FECHAMENTO IS NULL");
    }
    const auto r = efdtest::TocaPecas(dir, db, Peca());
    ASSERT_EQ(r.first, 0) << r.second;
    const fs::path arquivo = dir / "var" / "out" / "efd-018.txt";
    ASSERT_TRUE(fs::is_regular_file(arquivo)) << r.second;
    const auto a = efdtest::LeArquivoEFD(arquivo);
    EXPECT_EQ(efdtest::VerificaArquivoEFD(a, "018"), std::vector<std::string>{});
    EXPECT_GT(a.Registros("C100").size(), 0u);
    EXPECT_GT(fs::file_size(dir / "var" / "demo-efd-018.png"), 0u);
    // The run found nothing to list: the script answered no listing question.
    EXPECT_FALSE(fs::exists(dir / "var" / "demo-efd-018-inconsistencias.png"));
    auto c = platform::db::Connection::openDirectory(db, false);
    EXPECT_EQ(c->selectValue("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS WHERE CODIGO_EMPRESA = 1 AND "
                             "DATA_GERACAO_EFD IS NOT NULL")
                  .asInteger(),
              1);
    fs::remove_all(dir);
}

} // namespace
