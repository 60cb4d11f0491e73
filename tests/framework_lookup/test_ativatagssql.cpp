#include <gtest/gtest.h>

#include "fixture.h"
#include "framework/ativatagssql.h"

namespace {

const std::string kAtivoA =
    "SELECT /*PRG#4711*/ OP.ID, /*CRITERIO-A(I)*/ TO_CHAR(MIN(OP.DATA_INICIO), 'DD/MM/YYYY HH24:MI') "
    "/*CRITERIO-A(F)*/ AGRUPADOR";
const std::string kInativoA =
    "SELECT /*PRG#4711*/ OP.ID, /*CRITERIO-A(R) TO_CHAR(MIN(OP.DATA_INICIO), 'DD/MM/YYYY HH24::MI') "
    "CRITERIO-A(R)*/ AGRUPADOR";

struct Caso {
    const char* nome;
    std::string entrada;
    std::vector<std::string> tags;
    bool ativar;
    std::string esperado;
};

TEST(AtivaTagsTexto, SwitchesOnlyTheNamedBlocks) {
    const Caso casos[] = {
        {"deactivate turns the block into one comment", kAtivoA, {"CRITERIO-A"}, false, kInativoA},
        {"activate gives the first text back", kInativoA, {"CRITERIO-A"}, true, kAtivoA},
        {"activating an active block changes nothing", kAtivoA, {"CRITERIO-A"}, true, kAtivoA},
        {"deactivating an inactive block changes nothing", kInativoA, {"CRITERIO-A"}, false, kInativoA},
        {"a name without a block changes nothing", kAtivoA, {"CRITERIO-B"}, false, kAtivoA},
        {"two blocks of one name in one call",
         "A /*X(I)*/:p/*X(F)*/ B /*X(I)*/:q/*X(F)*/ C",
         {"X"},
         false,
         "A /*X(R)::pX(R)*/ B /*X(R)::qX(R)*/ C"},
        {"other names and text outside stay",
         "/*PRG#1*/ :a /*X(I)*/ :b /*X(F)*/ /*Y(I)*/ :c /*Y(F)*/",
         {"X"},
         false,
         "/*PRG#1*/ :a /*X(R) ::b X(R)*/ /*Y(I)*/ :c /*Y(F)*/"},
        {"several names in order",
         "/*X(R) ::b X(R)*/ /*Y(R) ::c Y(R)*/",
         {"X", "Y"},
         true,
         "/*X(I)*/ :b /*X(F)*/ /*Y(I)*/ :c /*Y(F)*/"},
        {"blocks over several lines",
         "SELECT 1\n/*X(I)*/\nAND A = :a\n/*X(F)*/\nFROM DUAL",
         {"X"},
         false,
         "SELECT 1\n/*X(R)\nAND A = ::a\nX(R)*/\nFROM DUAL"},
        {"an opening marker without its closing one changes nothing",
         "/*X(I)*/ :a",
         {"X"},
         false,
         "/*X(I)*/ :a"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(AtivaTagsTexto(c.entrada, c.tags, c.ativar), c.esperado);
    }
}

class AtivaTagsSQLTest : public LookupTest {};

TEST_F(AtivaTagsSQLTest, BoundParametersStayBoundAcrossSwitching) {
    empresa(1, "Alfa");
    empresa(2, "Beta");
    empresa(3, "Gama");
    platform::db::Query q(*conexao);
    q.sql().setText("SELECT /*PRG#1001*/ COUNT(*) N FROM OBRIX_FIS.EMPRESA WHERE UF = :uf\n"
                    "/*FILTRO(I)*/ AND CODIGO_EMPRESA = :codigo_empresa /*FILTRO(F)*/");
    q.paramByName("uf").setAsString("SP");
    q.paramByName("codigo_empresa").setAsInteger(2);

    // The callers switch every block off first...
    AtivaTagsSQL(q, {"FILTRO"}, false);
    EXPECT_EQ(q.paramCount(), 1);
    EXPECT_EQ(q.params().findParam("codigo_empresa"), nullptr);
    EXPECT_EQ(q.paramByName("uf").asString(), "SP");
    EXPECT_NE(q.sql().text().find("/*PRG#1001*/"), std::string::npos);
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 3);
    q.close();

    // ...then on the ones that apply: the hidden parameter comes back with its value.
    AtivaTagsSQL(q, {"FILTRO"}, true);
    ASSERT_NE(q.params().findParam("codigo_empresa"), nullptr);
    EXPECT_EQ(q.paramByName("codigo_empresa").asInteger(), 2);
    EXPECT_EQ(q.paramByName("uf").asString(), "SP");
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInteger(), 1);
    q.close();

    // The value bound last is the one that comes back.
    q.paramByName("codigo_empresa").setAsInteger(3);
    AtivaTagsSQL(q, {"FILTRO"}, false);
    AtivaTagsSQL(q, {"FILTRO"}, true);
    EXPECT_EQ(q.paramByName("codigo_empresa").asInteger(), 3);
}

TEST_F(AtivaTagsSQLTest, RewritingClosesTheQuery) {
    platform::db::Query q(*conexao);
    q.sql().setText("SELECT 1 A FROM DUAL /*X(I)*/ WHERE 1 = :um /*X(F)*/");
    q.paramByName("um").setAsInteger(1);
    q.open();
    ASSERT_TRUE(q.active());
    AtivaTagsSQL(q, {"X"}, false);
    EXPECT_FALSE(q.active());
    q.open();
    EXPECT_EQ(q.fieldByName("A").asInteger(), 1);
}

} // namespace
