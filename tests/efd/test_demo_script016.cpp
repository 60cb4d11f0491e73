// The demo's pieces of layouts "016", "015", "014", "009" and "008" played in the host on a fresh
// demo database: November 2022, 2021, 2020, 2015 and 2014 of the São Paulo group, calculated and
// closed by the demo, reach var/out/efd-016.txt, efd-015.txt, efd-014.txt, efd-009.txt and
// efd-008.txt through the launch, each valid against its layout's register table and block 9,
// with the documents of its company scope and the closed assessment's balance; the launch stamps
// each generation.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/params.h"
#include "support/arquivo_efd.h"
#include "support/shell.h"

namespace {

namespace fs = std::filesystem;

// An amount as the file writes it ("1234,56").
std::string EmReais(double v) {
    std::string s = std::to_string(std::llround(v * 100));
    while (s.size() < 3)
        s.insert(0, "0");
    return s.substr(0, s.size() - 2) + "," + s.substr(s.size() - 2);
}

TEST(EfdDemoPiece016, TheOlderMonthsReachTheirLayoutsFilesThroughTheLaunch) {
    const fs::path dir = efdtest::PastaDaPeca("efd_demo_016");
    const std::string db = (dir / "db").string();
    // The demo as `make demo` makes it: its months hold the exports its pieces answer the listing of.
    const auto demo = efdtest::CriaDemo(db);
    ASSERT_EQ(demo.first, 0) << demo.second;
    struct Peca {
        std::string codigo, script;
        int ano;
    };
    // Every file covers the establishment: companies 1 and 2, of one CNPJ and state registration.
    const Peca pecas[] = {{"016", "43-efd-016", 2022},
                          {"015", "44-efd-015", 2021},
                          {"014", "45-efd-014", 2020},
                          {"009", "53-efd-009", 2015},
                          {"008", "56-efd-008", 2014}};
    for (const auto& p : pecas) {
        SCOPED_TRACE(p.codigo);
        const fs::path peca = fs::path(OBX_SOURCE_DIR) / "host" / "demo" / (p.script + ".script");
        const auto r = efdtest::TocaPecas(dir, db, peca);
        ASSERT_EQ(r.first, 0) << r.second;
        const auto a = efdtest::LeArquivoEFD(dir / "var" / "out" / ("efd-" + p.codigo + ".txt"), p.codigo);
        EXPECT_EQ(efdtest::VerificaArquivoEFD(a, p.codigo), std::vector<std::string>{});
        EXPECT_EQ(a.Linhas.front().Campo("COD_VER"), p.codigo);
        EXPECT_EQ(a.Linhas.front().Campo("DT_INI"), "0111" + std::to_string(p.ano));
        EXPECT_GT(fs::file_size(dir / "var" / ("demo-efd-" + p.codigo + ".png")), 0u);

        auto c = platform::db::Connection::openDirectory(db, false);
        platform::db::Params q;
        q.set("ini", "01/11/" + std::to_string(p.ano));
        q.set("fim", "30/11/" + std::to_string(p.ano));
        q.set("ate", 2);
        // The month's notes and a line for each NF-e number of company 1 voided in the month.
        EXPECT_EQ(static_cast<long long>(a.Registros("C100").size()),
                  c->selectValue(
                       "SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL WHERE CODIGO_EMPRESA BETWEEN 1 AND :ate "
                       "AND REGISTRO_EFD = 'C100' AND DECODE(TIPO_DOCUMENTO, 1, DATA_EMISSAO, "
                       "GREATEST(NVL(DATA_SAIDA_ENTRADA, DATA_EMISSAO), DATA_EMISSAO)) BETWEEN "
                       "TO_DATE(:ini, 'DD/MM/YYYY') AND TO_DATE(:fim, 'DD/MM/YYYY')",
                       q)
                          .asInt64() +
                      c->selectValue("SELECT NVL(SUM(NUMERO_FINAL - NUMERO_INICIAL + 1), 0) FROM "
                                     "OBRIX_MAT.INUTILIZACAO_NFE WHERE CODIGO_EMPRESA = 1 AND DATA >= "
                                     "TO_DATE(:ini, 'DD/MM/YYYY') AND DATA < TO_DATE(:fim, 'DD/MM/YYYY') + 1",
                                     q)
                          .asInt64());
        auto cur = c->openCursor(
            "SELECT IMPOSTO_RECOLHER, DATA_GERACAO_EFD FROM OBRIX_FIS.APURACAO_ICMS "
            "WHERE CODIGO_EMPRESA = 1 AND TIPO = 'P' AND DATA_INICIAL = TO_DATE(:ini, 'DD/MM/YYYY')",
            q);
        ASSERT_TRUE(cur.next());
        EXPECT_EQ(a.Registros("E110").at(0).Campo("VL_ICMS_RECOLHER"), EmReais(cur.value(0).asFloat()));
        EXPECT_FALSE(cur.value(1).isNull()) << "generation not stamped";
    }
    fs::remove_all(dir);
}

} // namespace
