// The data module: design-time parameters, the after-connect handler, the current company.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/datamodule_library.h"
#include "framework/u_obrix.h"
#include "platform/db/db.h"
#include "platform/ui/grid.h"
#include "tests/framework/fixture.h"
#include "tests/support/sqlcatalog_check.h"

OBX_SQL_CATALOG(framework);

namespace {

TEST(DataModule, DesignTimeParameters) {
    const auto p = TDataModule_Library::ParametrosProjeto();
    for (const char* linha :
         {"NET PROTOCOL=TNS", "SQLPASSTHRU MODE=SHARED AUTOCOMMIT", "BLOB SIZE=8192", "DEFAULT COMPANY=1",
          "SERVER NAME=TESTE", "USER NAME=FISCAL", "PASSWORD=abcd123"})
        EXPECT_NE(std::find(p.begin(), p.end(), linha), p.end()) << linha;
    EXPECT_EQ(p.size(), 21u);
}

TEST(DataModule, CreationWithoutTranslationFile) {
    TDataModule_Library modulo;
    EXPECT_FALSE(modulo.cxLocalizerAtivo);
    EXPECT_EQ(modulo.Database1->databaseName(), "Data_Base");
    EXPECT_EQ(modulo.Database1->name(), "Database1");
    EXPECT_FALSE(modulo.Database1->connected());
}

class DataModuleDb : public DatabaseTest {};

TEST_F(DataModuleDb, EveryFrameworkStatementTranslatesOnTheSchema) {
    obxtest::expectCatalogTranslates(frameworkSql(), *conexao);
}

TEST_F(DataModuleDb, SetEmpresaOnTheSharedConnection) {
    TDataModule_Library modulo;
    modulo.Database1->attach(conexao.get());
    modulo.SetEmpresa(5);
    EXPECT_EQ(EmpresaAtual().asInteger(), 5);
    EXPECT_EQ(erpdb::journal::count("OBRIX.PKG_OBRIX.SET_EMPRESA"), 1u);
    erpdb::failPackage("OBRIX.PKG_OBRIX.SET_EMPRESA", 20001, "empresa inexistente");
    EXPECT_THROW(modulo.SetEmpresa(6), platform::db::DatabaseError);
}

// Opening a connection of its own runs the after-connect handler: role, session settings,
// current company from "DEFAULT COMPANY" (1 when it is no number).
TEST(DataModuleOwnConnection, AfterConnect) {
    struct {
        const char* empresa;
        int esperada;
    } casos[] = {{"7", 7}, {"abc", 1}, {nullptr, 1}};
    for (const auto& c : casos) {
        TDataModule_Library modulo;
        std::vector<std::string> p = {"PATH=:memory:", "USER NAME=FISCAL"};
        if (c.empresa != nullptr) p.push_back(std::string("DEFAULT COMPANY=") + c.empresa);
        modulo.Database1->setParams(p);
        erpdb::journal::clear();
        try {
            modulo.Database1->open();
        } catch (const std::exception& e) {
            // The role's password never appears in an error.
            EXPECT_EQ(std::string(e.what()).find("ABCDEFGHIJKLMNOPQRSTUVWXYZ123"), std::string::npos);
            FAIL() << "the connection did not open: " << e.what();
        }
        EXPECT_EQ(erpdb::journal::count("OBRIX.SET_NLS_PARAMETERS"), 1u);
        const auto chamadas = erpdb::journal::callsOf("OBRIX.PKG_OBRIX.SET_EMPRESA");
        ASSERT_EQ(chamadas.size(), 1u);
        EXPECT_EQ(chamadas[0].args.at(0).asInteger(), c.esperada);
    }
}

} // namespace

namespace {

// The grid styles of the common look: two sheets captioned "Windows Standard", one for
// plain and one for banded grids, that give a grid their fonts and alternating rows.
TEST(DataModule, StyleRepositoryGivesGridsTheCommonLook) {
    TDataModule_Library modulo;
    const platform::ui::StyleRepository* r = modulo.Main_StyleRepository;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name(), "Main_StyleRepository");
    ASSERT_EQ(r->styleSheets().size(), 2u);
    struct Folha {
        const char* nome;
        bool bandas;
    } folhas[] = {{"Default", false}, {"Default2", true}};
    for (const Folha& f : folhas) {
        const platform::ui::GridStyleSheet* s = r->styleSheet(f.nome);
        ASSERT_NE(s, nullptr) << f.nome;
        EXPECT_EQ(s->caption, "Windows Standard");
        EXPECT_EQ(s->banded, f.bandas);
        platform::ui::DBGrid grid(nullptr, "cxGrid1");
        r->apply(f.nome, grid);
        EXPECT_EQ(grid.font().family(), "Verdana");
        EXPECT_EQ(grid.font().pointSize(), 8);
        EXPECT_TRUE(grid.alternateRowColors());
        EXPECT_NE(grid.evenRowColor(), grid.oddRowColor());
        EXPECT_EQ(r->style(s->header)->font.family(), "Tahoma");
        EXPECT_EQ(r->style(s->header)->font.pointSize(), 10);
    }
    platform::ui::DBGrid grid(nullptr, "cxGrid2");
    EXPECT_THROW(r->apply("Outra", grid), platform::Error);
}

} // namespace
