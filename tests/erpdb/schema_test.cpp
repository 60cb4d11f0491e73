#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <unistd.h>

#include <sqlite3.h>
#include <string>
#include <vector>

#include "erpdb/packages.h"
#include "erpdb/schema.h"
#include "platform/db/errors.h"
#include "platform/db/sqlfiles.h"
#include "tests/support/sqlcatalog_check.h"

OBX_SQL_CATALOG(erpdb);

namespace {

using platform::db::Connection;

std::filesystem::path freshDir(const std::string& name) {
    auto dir =
        std::filesystem::temp_directory_path() / ("erpdb_test_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

void raw(Connection& c, const std::string& sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(c.sqliteHandle(), sql.c_str(), nullptr, nullptr, &err);
    std::string msg = err ? err : "";
    sqlite3_free(err);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

// Objects the module's SQL reads, with columns it names: each must answer a query.
struct ObjectCase {
    const char* object;
    const char* columns;
};

const ObjectCase kObjects[] = {
    {"OBRIX.CONFIG_OBRIX", "ATIVA_LOG_AUDITORIA, VALIDAR_INSCRICAO_ESTADUAL, INICIO_VIGENCIA_CODIGO_CEST"},
    {"OBRIX.LOG_OBRIX", "USUARIO, DATA, FORM, ACTION, OBSERVACAO"},
    {"obrix.obrix_session", "name, n_value, c_value"},
    {"OBRIX.CLAUSULA_IN", "CHAVE, NUMERO, DATA, CARACTER"},
    {"OBRIX.PARAMETRO_LOG", "TABELA, CAMPO, CHAVE, VALOR_ANTERIOR, DATA"},
    {"OBRIX_FIS.EMPRESA",
     "CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, INSCRICAO_ESTADUAL, TIPO_PESSOA, UF, PERFIL_EFD, "
     "VERSAO_PREF, DATA_VIGENCIA_BLOCO_K, GERA_BLOCO_1400, GERAR_REGISTRO_C197, "
     "CONS_DIF_ALIQUOTA_D197, RAMO_ATIVIDADE, CNPJ_EMPRESA, LOGOTIPO"},
    {"OBRIX_FIS.APURACAO_ICMS", "ID_APURACAO_ICMS, GERA_BLOCO_K, BLOCO_K_COMPLETO, USUARIO_GERACAO_DIEF, "
                                "ARQUIVO_EFD_FISCAL, tipo_declaracao_dief, EFD_CLAS_ESTAB_IND"},
    {"OBRIX_FIS.APURACAO_ICMS_ITEM",
     "ID_APURACAO_ICMS_ITEM, ORIGEM, AUTOMATICO, TIPO_AJUSTE, DATA_VENCIMENTO"},
    {"OBRIX_FIS.APURACAO_IPI", "ID_APURACAO_IPI, SALDO_CREDOR_TRANSPORTAR"},
    {"OBRIX_FIS.APURACAO_ICMS_ST", "ID_APURACAO_ICMS_ST, VALOR_DEVOLUCAO_ICMS_ST, OUTRO_CREDITO"},
    {"OBRIX_FIS.APURACAO_DIFAL", "ID_APURACAO_DIFAL, ORIGEM, VALOR_SAIDA_FCP, VALOR_DEVOLUCAO_DIFAL"},
    {"OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS",
     "ID_RELACIONAMENTO_APURACAO, ID_APURACAO_ICMS_PRINCIPAL, ID_APURACAO_ICMS_PARCIAL"},
    {"OBRIX_FIS.HISTORICO_ICMS",
     "ID_HISTORICO_ICMS, TIPO, ESTORNO, EXTRA_APURACAO, EFD_GIA, DIEF, CODIGO_SUBITEM"},
    {"obrix_fis.tabela_obrigacao_icms", "ID_TABELA_OBRIGACAO_ICMS, codigo_obrigacao, DESCRICAO"},
    {"OBRIX_FIS.HISTORICO_ICMS_DOC", "ID_HISTORICO_ICMS_DOC, NUMERO_DOCUMENTO, EMISSAO, MODELO"},
    {"OBRIX_FIS.PARAMETRO_LIVROS", "ID_PARAMETRO_LIVRO, CODIGO_RECEITA_FEEF, ID_TABELA_OBRIGACAO_DIFAL"},
    {"obrix_fis.inventario_efd", "ID_INVENTARIO_EFD, EMPRESA, DATA_BASE, COD_ITEM, ind_prop, cod_part"},
    {"OBRIX_FIS.INCONSISTENCIA_CONTABILIZACAO",
     "CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO"},
    {"OBRIX_FIS.V_NOTA_ENTRADA_ICMS",
     "ID_NOTA_FISCAL, SEQUENCIAL_NOTA, COD_PART, COD_SIT, REGISTRO_EFD, "
     "DATA_SAIDA_ENTRADA, SITUACAO_NFE, UF, UF_EMPRESA, GERAREGISTROITEM, CFOP, "
     "ISENTA_VALOR_CONTABIL, VALOR_CONTABIL, valor_icms_inter_destino_total"},
    {"OBRIX_FIS.V_NOTA_SAIDA_ICMS",
     "ID_NOTA_FISCAL, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PDV, vlr_icms_inter_uf_destino_tot, "
     "vr_icms_inter_uf_rem_tot, VLR_IPI_ITEM, sub_operacao_categoria"},
    {"OBRIX_FIS.V_APURACAO_DIEF", "ID_APURACAO_ICMS, VALOR_IMPOSTO_ICMS_DEBITO, SALDOCR_TRANS_SEGUINTE_ICMS"},
    {"OBRIX_FIS.V_DESPESAS_DIEF", "ID, DESCRICAO"},
    {"obrix_fis.v_efd_clas_estabelecimento", "efd_clas_estab_ind, DESCRICAO"},
    {"OBRIX_NFE.TEMP_INSCRICAO_ESTADUAL_0015", "UF_DEST, INSCRICAO_ESTADUAL_DEST"},
    {"OBRIX_NFE.TEMP_INSCRICAO_ESTADUAL_0150", "INSCRICAO_ESTADUAL_DEST, ID_ENTIDADE_DEST, CODIGO_CLIENTE"},
    {"OBRIX_NFE.NOTA_FISCAL_AJUSTE", "ID_NOTA_FISCAL_AJUSTE, TIPO_AJUSTE, DECRICAO, OUTROS_VALORES"},
    {"OBRIX_VEN.ENTIDADE", "ID_ENTIDADE, NOME, CPF_CNPJ, TIPO"},
    {"OBRIX_MAT.MATERIAL", "CODIGO_MATERIAL, NOME, NCM, CODIGO_CEST, ORIGEM"},
    {"OBRIX_FIN.CIDADE", "ID_CIDADE, CODIGO_MUNICIPIO_IBGE"},
    {"OBRIX_PEC.FRETE_CTRC", "sequencial_nota_saida_frete, quempaga, valor_sec_cat"},
    {"OBRIX_PCP.TABELA_PCP", "ID_TABELA_PCP, PRODUCAO_CONJUNTA"},
    {"OBRIX_PDV.CUPOM", "ID_CUPOM, TIPO_EMISSAO_NFCE"},
    {"OBRIX_GER.OBJETO_CUSTO", "ID_OBJETO_CUSTO, DESCRICAO"},
};

class SchemaOn : public ::testing::TestWithParam<bool> {};

TEST_P(SchemaOn, AppliesAndAnswersForEveryObject) {
    std::unique_ptr<Connection> c;
    std::filesystem::path dir;
    if (GetParam()) {
        dir = freshDir("apply");
        std::filesystem::create_directories(dir);
        c = erpdb::openDatabase(dir.string());
        EXPECT_TRUE(std::filesystem::exists(dir / "OBRIX.db"));
        EXPECT_FALSE(std::filesystem::exists(dir / "OBRIX_FIS.db")) << "every schema in one file";
    } else {
        c = erpdb::openMemoryDatabase();
    }
    EXPECT_EQ(erpdb::storedSchemaVersion(*c), erpdb::kSchemaVersion);
    for (const auto& o : kObjects) {
        EXPECT_NO_THROW(
            c->openCursor("SELECT " + std::string(o.columns) + " FROM " + o.object + " WHERE 1 = 0"))
            << o.object;
    }
    // A second apply finds the database current and changes nothing.
    EXPECT_EQ(erpdb::applySchema(*c), erpdb::SchemaAction::Current);
    c.reset();
    if (!dir.empty()) {
        // Reopened, the views and session-private tables are there again.
        auto again = erpdb::openDatabase(dir.string());
        EXPECT_NO_THROW(again->openCursor("SELECT ID_NOTA_FISCAL FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS"));
        EXPECT_NO_THROW(again->execute("INSERT INTO OBRIX.CLAUSULA_IN (CHAVE, NUMERO) VALUES (2, 1)"));
        again.reset();
        std::filesystem::remove_all(dir);
    }
}

INSTANTIATE_TEST_SUITE_P(MemoryAndDirectory, SchemaOn, ::testing::Values(false, true),
                         [](const auto& caso) { return caso.param ? "Directory" : "Memory"; });

TEST(Schema, UpgradesAnOlderDatabaseKeepingItsRows) {
    // The ERP's functions are there before any connection, as for the program: the views call them.
    erpdb::registerPackages();
    auto c = Connection::openMemory();
    EXPECT_EQ(erpdb::applySchema(*c), erpdb::SchemaAction::Created);
    c->execute("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO) VALUES "
               "(1, 'Outros débitos', 'D', 0)");
    // An older schema: one table and one column missing, version 0.
    raw(*c, "DROP TABLE OBRIX.\"OBRIX_FIS.RESSARCIMENTO\"");
    raw(*c, "ALTER TABLE OBRIX.\"OBRIX_FIS.HISTORICO_ICMS\" DROP COLUMN DIEF");
    raw(*c, "UPDATE OBRIX.VERSAO_SCHEMA SET VERSAO = 0");
    EXPECT_EQ(erpdb::storedSchemaVersion(*c), 0);

    EXPECT_EQ(erpdb::applySchema(*c), erpdb::SchemaAction::Upgraded);
    EXPECT_EQ(erpdb::storedSchemaVersion(*c), erpdb::kSchemaVersion);
    EXPECT_NO_THROW(c->openCursor("SELECT ID_RESSARCIMENTO, TIPO_TABELA FROM OBRIX_FIS.RESSARCIMENTO"));
    // The column came back on the existing row with its default.
    EXPECT_EQ(c->selectValue("SELECT COUNT(*) FROM OBRIX_FIS.HISTORICO_ICMS WHERE DIEF = 0").asInteger(), 1);
    EXPECT_EQ(c->selectValue("SELECT DESCRICAO FROM OBRIX_FIS.HISTORICO_ICMS").asString(), "Outros débitos");
}

TEST(Schema, RefusesADatabaseOfANewerProgram) {
    auto c = erpdb::openMemoryDatabase();
    const int newer = erpdb::kSchemaVersion + 3;
    raw(*c, "UPDATE OBRIX.VERSAO_SCHEMA SET VERSAO = " + std::to_string(newer));
    try {
        erpdb::applySchema(*c);
        FAIL() << "a newer database was accepted";
    } catch (const erpdb::SchemaVersionError& e) {
        EXPECT_EQ(e.databaseVersion(), newer);
        EXPECT_EQ(e.programVersion(), erpdb::kSchemaVersion);
        std::string m = e.what();
        EXPECT_NE(m.find(std::to_string(newer)), std::string::npos) << m;
        EXPECT_NE(m.find(std::to_string(erpdb::kSchemaVersion)), std::string::npos) << m;
    }
    EXPECT_EQ(erpdb::storedSchemaVersion(*c), newer); // untouched
}

TEST(Schema, SessionPrivateTablesStayApartBetweenConnections) {
    auto dir = freshDir("private");
    std::filesystem::create_directories(dir);
    auto a = erpdb::openDatabase(dir.string());
    auto b = erpdb::openDatabase(dir.string());
    a->execute("INSERT INTO OBRIX.CLAUSULA_IN (CHAVE, CARACTER, NUMERO) VALUES (2, 'C100', 7)");
    a->execute("INSERT INTO OBRIX_NFE.TEMP_INSCRICAO_ESTADUAL_0015 (UF_DEST, INSCRICAO_ESTADUAL_DEST) VALUES "
               "('MS', '283456789')");
    a->execute("INSERT INTO OBRIX_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, CHAVE) VALUES (1, 'X')");
    b->execute("INSERT INTO OBRIX.CLAUSULA_IN (CHAVE, NUMERO) VALUES (2, 1)");
    b->execute("DELETE FROM OBRIX_NFE.TEMP_INSCRICAO_ESTADUAL_0015");
    // Rows outlive commits (auto-commit) and are seen only by their own session.
    EXPECT_EQ(a->selectValue("SELECT SUM(NUMERO) FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 2").asInteger(), 7);
    EXPECT_EQ(b->selectValue("SELECT SUM(NUMERO) FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 2").asInteger(), 1);
    EXPECT_EQ(a->selectValue("SELECT COUNT(*) FROM OBRIX_NFE.TEMP_INSCRICAO_ESTADUAL_0015").asInteger(), 1);
    EXPECT_EQ(b->selectValue("SELECT COUNT(*) FROM OBRIX_FIS.INCONSISTENCIA_CONTABILIZACAO").asInteger(), 0);
    // Ordinary tables are shared.
    a->execute("INSERT INTO OBRIX.LOG_OBRIX (USUARIO, FORM, ACTION) VALUES ('A', 'F', 'X')");
    EXPECT_EQ(b->selectValue("SELECT COUNT(*) FROM OBRIX.LOG_OBRIX").asInteger(), 1);
    a.reset();
    b.reset();
    std::filesystem::remove_all(dir);
}

TEST(Schema, FilesAreAppliedInDependencyOrder) {
    const auto& files = erpdb::schemaFiles();
    ASSERT_GE(files.size(), 11u);
    EXPECT_STREQ(files.front().name, "obrix.sql");
    // The base files end with OBRIX_FIS (its views read the others); the areas' files follow it.
    std::size_t fis = 0;
    while (fis < files.size() && std::string(files[fis].name) != "obrix_fis.sql")
        ++fis;
    ASSERT_LT(fis, files.size());
    EXPECT_GE(fis, 10u);
}

} // namespace

namespace {

TEST(Schema, SameVersionWithOtherFilesIsAppliedAgain) {
    auto c = erpdb::openMemoryDatabase();
    EXPECT_EQ(c->selectValue("SELECT HASH_ARQUIVOS FROM OBRIX.VERSAO_SCHEMA").asString(),
              erpdb::schemaDigest());
    raw(*c, "DROP TABLE OBRIX.\"OBRIX_FIS.TRIBUTACAO_SAIDA\"");
    raw(*c, "UPDATE OBRIX.VERSAO_SCHEMA SET HASH_ARQUIVOS = '0000000000000000'");
    EXPECT_EQ(erpdb::applySchema(*c), erpdb::SchemaAction::Upgraded);
    EXPECT_NO_THROW(c->openCursor("SELECT TIPO_IMPOSTO FROM OBRIX_FIS.TRIBUTACAO_SAIDA"));
    EXPECT_EQ(erpdb::applySchema(*c), erpdb::SchemaAction::Current);
}

} // namespace

namespace {

// Every table, session-private table and view of the schema files answers a query through the
// dialect (a view that names a missing column fails here, not in a generator).
TEST(Schema, EveryObjectOfTheFilesAnswersAQuery) {
    auto c = erpdb::openMemoryDatabase();
    const std::regex create(
        R"(CREATE (?:GLOBAL TEMPORARY TABLE|TABLE|OR REPLACE VIEW) ([A-Z_]+\.[A-Z_0-9]+))");
    int objects = 0;
    for (const auto& f : erpdb::schemaFiles()) {
        std::string text = f.text;
        for (std::sregex_iterator it(text.begin(), text.end(), create), end; it != end; ++it) {
            ++objects;
            EXPECT_NO_THROW(c->openCursor("SELECT * FROM " + (*it)[1].str() + " WHERE 1 = 0"))
                << f.name << " " << (*it)[1];
        }
    }
    EXPECT_GT(objects, 140);
}

} // namespace

TEST(Schema, TheStandInsOwnStatementsTranslate) {
    auto c = erpdb::openMemoryDatabase();
    obxtest::expectCatalogTranslates(erpdbSql(), *c);
}
