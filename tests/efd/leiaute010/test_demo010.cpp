// The demo's pieces of layouts "010" to "013" played in the host on a demo database: the files of
// November 2016 to 2019 of the São Paulo group's principal company reach var/out/efd-0XX.txt
// through the launch, each valid line by line against its register table and its block 9, each
// carrying the documents of the establishment (both company codes of one CNPJ and registration).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/db/connection.h"
#include "support/arquivo_efd.h"
#include "support/shell.h"

namespace {

namespace fs = std::filesystem;

TEST(EfdDemo010, TheNovemberFilesOf2016To2019ThroughTheLaunch) {
    const fs::path dir = efdtest::PastaDaPeca("efd_demo_010");
    fs::create_directories(dir / "pecas");
    struct Caso {
        std::string leiaute, peca;
        int ano;
    };
    const Caso casos[] = {{"010", "47-efd-010.script", 2016},
                          {"011", "50-efd-011.script", 2017},
                          {"012", "54-efd-012.script", 2018},
                          {"013", "57-efd-013.script", 2019}};
    for (const auto& c : casos)
        fs::copy_file(fs::path(OBX_SOURCE_DIR) / "host" / "demo" / c.peca, dir / "pecas" / c.peca);
    const std::string db = (dir / "db").string();
    const auto demo = efdtest::CriaDemo(db);
    ASSERT_EQ(demo.first, 0) << demo.second;
    const auto r = efdtest::TocaPecas(dir, db, dir / "pecas");
    ASSERT_EQ(r.first, 0) << r.second;
    auto c = platform::db::Connection::openDirectory(db, false);
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.leiaute);
        const std::string ano = std::to_string(caso.ano);
        const fs::path arquivo = dir / "var" / "out" / ("efd-" + caso.leiaute + ".txt");
        ASSERT_TRUE(fs::is_regular_file(arquivo)) << r.second;
        const auto a = efdtest::LeArquivoEFD(arquivo, caso.leiaute);
        EXPECT_EQ(efdtest::VerificaArquivoEFD(a, caso.leiaute), std::vector<std::string>{});
        ASSERT_FALSE(a.Linhas.empty());
        EXPECT_EQ(a.Linhas.front().Campo("COD_VER"), caso.leiaute);
        EXPECT_EQ(a.Linhas.front().Campo("DT_INI"), "0111" + ano);
        EXPECT_EQ(a.Linhas.front().Campo("DT_FIN"), "3011" + ano);
        for (const auto& l : a.Registros("9900"))
            EXPECT_NE(efd::TLeiaute::DoCodigo(caso.leiaute).Registro(l.Campo("REG_BLC")), nullptr)
                << l.Campo("REG_BLC");
        // The establishment's own outgoing notes of the month (the run company's and those of its
        // second company of the same CNPJ and registration), counted over the document table
        // itself, are the file's own outgoing C100 lines (situation 05, the voided numbers, apart).
        const auto notas = [&](int empresa) {
            return c
                ->selectValue("SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL WHERE CODIGO_EMPRESA = " +
                              std::to_string(empresa) +
                              " AND REGISTRO_EFD = 'C100' AND TIPO_DOCUMENTO = 1 AND EMITENTE = 0"
                              " AND DATA_EMISSAO >= TO_DATE('01/11/" +
                              ano + "', 'DD/MM/YYYY') AND DATA_EMISSAO < TO_DATE('01/12/" + ano +
                              "', 'DD/MM/YYYY')")
                .asInt64();
        };
        long long saidasProprias = 0;
        for (const auto& l : a.Registros("C100"))
            if (l.Campo("IND_OPER") == "1" && l.Campo("IND_EMIT") == "0" && l.Campo("COD_SIT") != "05")
                ++saidasProprias;
        EXPECT_GT(saidasProprias, 0);
        EXPECT_GT(notas(2), 0);
        EXPECT_EQ(saidasProprias, notas(1) + notas(2));
        EXPECT_GT(fs::file_size(dir / "var" / ("demo-efd-" + caso.leiaute + ".png")), 0u);
    }
    fs::remove_all(dir);
}

} // namespace
