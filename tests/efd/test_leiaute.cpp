// The register tables of the layouts and the statements of layout "018".
#include <gtest/gtest.h>

#include "efd/engine/leiaute.h"
#include "efd/layouts/blocos.h"
#include "erpdb/schema.h"
#include "platform/db/sqlfiles.h"
#include "tests/support/sqlcatalog_check.h"

OBX_SQL_CATALOG(efdmotor);

namespace {

TEST(EfdLeiaute, EveryCodeHasItsBlocksAndTheFrameRecords) {
    const auto codigos = efd::TLeiaute::Codigos();
    ASSERT_EQ(codigos.front(), "002");
    ASSERT_EQ(codigos.back(), "018");
    for (const auto& c : codigos) {
        SCOPED_TRACE(c);
        const auto& l = efd::TLeiaute::DoCodigo(c);
        ASSERT_FALSE(l.Blocos().empty());
        EXPECT_EQ(l.Blocos().front(), "0");
        EXPECT_EQ(l.Blocos().back(), "9");
        for (const auto& b : l.Blocos()) {
            EXPECT_EQ(l.Campos(b + "001"), 2);
            EXPECT_EQ(l.Campos(b == "9" ? "9990" : b + "990"), 2);
        }
        EXPECT_EQ(l.Campos("9900"), 3);
    }
    EXPECT_THROW(efd::TLeiaute::DoCodigo("001"), platform::Error);
}

// Field counts of layout "018" as the published guide gives them.
TEST(EfdLeiaute, FieldCountsOf018) {
    const auto& l = efd::TLeiaute::DoCodigo("018");
    const std::pair<const char*, int> casos[] = {
        {"0000", 15}, {"0005", 10}, {"0100", 14}, {"0150", 13}, {"0200", 13}, {"0205", 5}, {"0220", 4},
        {"C100", 29}, {"C170", 38}, {"D100", 25}, {"E110", 15}, {"H010", 11}, {"K200", 6}, {"1010", 14}};
    for (const auto& [reg, n] : casos)
        EXPECT_EQ(l.Campos(reg), n) << reg;
    EXPECT_EQ(l.Registro("0205")->Pai, "0200");
    EXPECT_EQ(l.Registro("0220")->Pai, "0200");
    EXPECT_EQ(l.Registro("ZZZZ"), nullptr);
    EXPECT_THROW(l.Campos("ZZZZ"), platform::Error);
    // Block B exists from "013"; the first codes have no block G.
    EXPECT_EQ(efd::TLeiaute::DoCodigo("012").PosicaoBloco("B"), -1);
    EXPECT_EQ(efd::TLeiaute::DoCodigo("002").PosicaoBloco("G"), -1);
}

TEST(EfdLeiaute, EveryStatementTranslatesOnTheRealSchema) {
    auto c = erpdb::openMemoryDatabase();
    obxtest::expectCatalogTranslates(efdleiautesSql(), *c);
    obxtest::expectCatalogTranslates(efdmotorSql(), *c);
}

} // namespace
