// The library's statements on the real schema, and the list's statement with the filter the
// criteria dialog appends after it.
#include <gtest/gtest.h>

#include "erpdb/fixture.h"
#include "platform/db/db.h"
#include "taxbooks/livros_comum.h"
#include "tests/support/sqlcatalog_check.h"

TEST(TaxbooksSql, EveryStatementTranslates) {
    erpdb::Fixture f;
    obxtest::expectCatalogTranslates(taxbooksSql(), f.connection());
}

TEST(TaxbooksSql, TheListShowsEveryHeaderRowWithItsCompanyAndHistoriesAndTakesAFilterAfterIt) {
    erpdb::Fixture f;
    auto& c = f.connection();
    const int a = f.company({.razaoSocial = "Alfa"});
    const int b = f.company({.razaoSocial = "Beta"});
    c.execute("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO) VALUES (5, "
              "'FEEF', 'D', 0)");
    c.execute(
        "INSERT INTO OBRIX_FIS.PARAMETRO_LIVROS (ID_PARAMETRO_LIVRO, CODIGO_EMPRESA, ID_HISTORICO_ICMS, "
        "ID_HIST_SAIDAS_BENEFICIADAS) VALUES (7, " +
        std::to_string(b) + ", 5, 5)");
    c.execute("INSERT INTO OBRIX_FIS.PARAMETRO_LIVROS (ID_PARAMETRO_LIVRO, CODIGO_EMPRESA) VALUES (8, " +
              std::to_string(a) + ")");
    platform::db::Query q(c);
    q.setSql(taxbooks::Sql("lista/parametros"));
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldByName("CODIGO_EMPRESA").asInteger(), a); // ordered by company
    EXPECT_EQ(q.fieldByName("RAZAO_SOCIAL").asString(), "Alfa");
    EXPECT_TRUE(q.fieldByName("DescricaoHistoricoICMS").isNull());
    q.next();
    EXPECT_EQ(q.fieldByName("DescricaoHistoricoICMS").asString(), "FEEF");
    EXPECT_TRUE(q.fieldByName("HISTORICO_ICMS").isNull());
    EXPECT_EQ(q.fieldByName("HISTORICO_ICMS_SAIDAS").asString(), "FEEF");
    q.close();
    // The criteria filter appends its marker and its condition after the outer select.
    q.setSql(taxbooks::Sql("lista/parametros") + "\n/* Clausula WHERE */\nWHERE RAZAO_SOCIAL LIKE :f");
    q.paramByName("f").setAsString("Be%");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("ID_PARAMETRO_LIVRO").asInteger(), 7);
}

TEST(TaxbooksSql, TheSchemaKeepsOneHeaderRowPerCompany) {
    erpdb::Fixture f;
    const int a = f.company({});
    f.connection().execute(
        "INSERT INTO OBRIX_FIS.PARAMETRO_LIVROS (ID_PARAMETRO_LIVRO, CODIGO_EMPRESA) VALUES (1, " +
        std::to_string(a) + ")");
    EXPECT_THROW(
        f.connection().execute("INSERT INTO OBRIX_FIS.PARAMETRO_LIVROS (ID_PARAMETRO_LIVRO, CODIGO_EMPRESA) "
                               "VALUES (2, " +
                               std::to_string(a) + ")"),
        std::exception);
}
