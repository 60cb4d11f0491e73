// Sessions: the database object, transactions, blocks, packages, catalog objects, two sessions.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "helpers.h"

using namespace platform::db;
using dbtest::rows;

namespace {

const char* kSchema = R"(
CREATE TABLE OBRIX.OBRIX_SESSION (NAME VARCHAR2(100), N_VALUE NUMBER, C_VALUE VARCHAR2(200));
CREATE TABLE OBRIX_FIS.APURACAO (ID NUMBER(10) PRIMARY KEY, EMPRESA NUMBER(10), TOTAL NUMBER(15,2));
CREATE SEQUENCE OBRIX_FIS.SEQ_APURACAO START WITH 100 INCREMENT BY 10;
CREATE GLOBAL TEMPORARY TABLE OBRIX.CLAUSULA_IN (CHAVE NUMBER(10), NUMERO NUMBER, DATA DATE, CARACTER VARCHAR2(100)) ON COMMIT PRESERVE ROWS;
CREATE OR REPLACE VIEW OBRIX_FIS.V_APURACAO AS
  SELECT A.ID, A.TOTAL, C.CARACTER FROM OBRIX_FIS.APURACAO A LEFT JOIN OBRIX.CLAUSULA_IN C ON C.NUMERO = A.ID;
)";

// Packages of a test database, registered once for the process.
struct Packages {
    std::vector<std::string> calls;
    Packages() {
        auto& r = Registry::global();
        r.registerFunction("OBRIX.PKG_OBRIX.GET_EMPRESA", 0, [](CallContext& c, const std::vector<Variant>&) {
            return c.connection().sessionValue("EMPRESA");
        });
        r.registerProcedure("OBRIX.PKG_OBRIX.SET_EMPRESA", {{"empresa"}},
                            [](CallContext& c, ProcedureCall& call) {
                                c.connection().setSessionValue("EMPRESA", call.arg("empresa"));
                            });
        r.registerFunction("OBRIX.TIRA_ACENTO", 1, [](CallContext&, const std::vector<Variant>& a) {
            std::string s = a[0].asString();
            std::string o;
            for (std::size_t i = 0; i < s.size(); ++i) {
                if (s.compare(i, 2, "ç") == 0) {
                    o += 'c';
                    ++i;
                } else if (s.compare(i, 2, "ã") == 0) {
                    o += 'a';
                    ++i;
                } else
                    o += s[i];
            }
            return Variant(o);
        });
        r.registerProcedure(
            "OBRIX_FIS.PKG_APURACAO.CALCULA",
            {{"p_id"},
             {"p_fator", ArgMode::In, true, Variant(2)},
             {"p_total", ArgMode::Out},
             {"p_msg", ArgMode::InOut}},
            [this](CallContext& c, ProcedureCall& call) {
                calls.push_back("CALCULA " + call.arg("p_id").asString());
                if (call.arg("p_id").asInteger() < 0) raiseApplicationError(20001, "Apuração inexistente");
                Params p;
                p.set("id", call.arg("p_id"));
                p.set("f", call.arg("p_fator"));
                c.connection().execute("UPDATE OBRIX_FIS.APURACAO SET TOTAL = TOTAL * :f WHERE ID = :id", p);
                call.setOut("p_total", c.connection().selectValue(
                                           "SELECT TOTAL FROM OBRIX_FIS.APURACAO WHERE ID = :id", p));
                call.setOut("p_msg", call.arg("p_msg").asString() + " ok");
            });
        r.registerFunction("OBRIX_FIS.PKG_APURACAO.DATA_BASE", 0, 0, FieldType::DateTime,
                           [](CallContext&, const std::vector<Variant>&) {
                               return Variant(platform::DateTime::fromCivil(2024, 12, 1));
                           });
        r.registerTableFunction(
            "OBRIX_FIS.PKG_BLOCO_K.PPL_K230", 2, {{"COD_ITEM"}, {"QTD", FieldType::Float}},
            [](CallContext&, const std::vector<Variant>& a) {
                TableRows out;
                for (int i = 1; i <= a[1].asInteger(); ++i)
                    out.push_back({Variant(a[0].asString() + std::to_string(i)), Variant(i * 1.5)});
                return out;
            });
    }
};

Packages& packages() {
    static Packages p;
    return p;
}

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        packages();
        c = dbtest::memory();
        c->executeScript(kSchema);
        c->execute("INSERT INTO OBRIX_FIS.APURACAO VALUES (1, 1, 10.5)");
    }
    std::unique_ptr<Connection> c;
};

TEST_F(Session, DatabaseFoundByNameAttachedWithoutAfterConnect) {
    Database db("Data_Base");
    EXPECT_EQ(Database::find("data_base"), &db);
    int connects = 0;
    db.afterConnect = [&](Database&) { ++connects; };
    db.attach(c.get());
    EXPECT_TRUE(db.attached());
    Query q;
    q.setDatabaseName("DATA_BASE");
    q.setSql("SELECT TOTAL FROM OBRIX_FIS.APURACAO");
    q.open();
    EXPECT_EQ(q.fields(0).asString(), "10,5");
    db.detach();
    EXPECT_FALSE(q.active()); // detaching closes its data sets
    EXPECT_EQ(connects, 0);
    EXPECT_NO_THROW(c->selectValue("SELECT 1 FROM DUAL")); // the host's connection stays open

    db.setParamsText("PATH=:memory:\nUSER NAME=fiscal1\nDEFAULT COMPANY=3\n");
    EXPECT_EQ(db.paramValue("default company"), "3");
    db.open();
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(rows(db.connection(), "SELECT USER FROM DUAL"), "FISCAL1");
    db.close();
}

TEST_F(Session, TransactionsFollowTheEngine) {
    EXPECT_FALSE(c->inTransaction());
    c->execute("UPDATE OBRIX_FIS.APURACAO SET TOTAL = 1"); // autocommit
    EXPECT_FALSE(c->inTransaction());
    c->startTransaction();
    EXPECT_TRUE(c->inTransaction());
    c->execute("UPDATE OBRIX_FIS.APURACAO SET TOTAL = 2");
    c->rollback();
    EXPECT_EQ(rows(*c, "SELECT TOTAL FROM OBRIX_FIS.APURACAO"), "1");
    // A COMMIT inside a block ends the caller's transaction, and that is seen at once.
    c->startTransaction();
    c->execute("BEGIN UPDATE OBRIX_FIS.APURACAO SET TOTAL = 3; COMMIT; END;");
    EXPECT_FALSE(c->inTransaction());
    c->rollback();
    EXPECT_EQ(rows(*c, "SELECT TOTAL FROM OBRIX_FIS.APURACAO"), "3");
    // A failing block undoes its own work since its last COMMIT.
    EXPECT_THROW(
        c->execute(
            "BEGIN UPDATE OBRIX_FIS.APURACAO SET TOTAL = 4; COMMIT; "
            "UPDATE OBRIX_FIS.APURACAO SET TOTAL = 5; INSERT INTO OBRIX_FIS.APURACAO (ID) VALUES (1); END;"),
        DatabaseError);
    EXPECT_FALSE(c->inTransaction());
    EXPECT_EQ(rows(*c, "SELECT TOTAL FROM OBRIX_FIS.APURACAO"), "4");
    // Inside the caller's transaction a failing block rolls back to where it started only.
    c->startTransaction();
    c->execute("UPDATE OBRIX_FIS.APURACAO SET TOTAL = 6");
    EXPECT_THROW(c->execute("BEGIN UPDATE OBRIX_FIS.APURACAO SET TOTAL = 7; OBRIX.PKG_NAO.EXISTE; END;"),
                 DatabaseError);
    EXPECT_TRUE(c->inTransaction());
    EXPECT_EQ(rows(*c, "SELECT TOTAL FROM OBRIX_FIS.APURACAO"), "6");
    c->commit();
}

TEST_F(Session, BlocksCallProceduresWithNamedPositionalAndOutArguments) {
    Params p;
    p.set("id", 1);
    p.set("msg", "calc");
    c->execute("BEGIN OBRIX_FIS.PKG_APURACAO.CALCULA(p_id => :id, p_total => :total, p_msg => :msg); END;",
               p);
    EXPECT_EQ(p.paramByName("total").asFloat(), 21.0);
    EXPECT_EQ(p.paramByName("msg").asString(), "calc ok");
    c->execute("begin obrix_fis.pkg_apuracao.calcula(:id, 3, :total, :msg); end;", p);
    EXPECT_EQ(p.paramByName("total").asFloat(), 63.0);

    Query q(*c);
    q.setSql("BEGIN OBRIX.PKG_OBRIX.SET_EMPRESA(:empresa); END;");
    q.paramByName("empresa").setAsFloat(7);
    q.execSql();
    EXPECT_EQ(rows(*c, "SELECT OBRIX.PKG_OBRIX.Get_Empresa EMPRESA FROM dual"), "7");
    EXPECT_EQ(rows(*c, "SELECT NVL(obrix.pkg_obrix.get_empresa, 0) + 1 FROM DUAL"), "8");

    c->execute("BEGIN :x := OBRIX.TIRA_ACENTO('ação') || '!'; END;", p);
    EXPECT_EQ(p.paramByName("x").asString(), "acao!");

    // Application errors reach the caller with their code and text; a nested handler swallows.
    try {
        p.set("id", -1);
        c->execute(
            "BEGIN OBRIX_FIS.PKG_APURACAO.CALCULA(p_id => :id, p_total => :total, p_msg => :msg); END;", p);
        FAIL();
    } catch (const ApplicationError& e) {
        EXPECT_EQ(e.code(), 20001);
        EXPECT_STREQ(e.what(), "ORA-20001: Apuração inexistente");
    }
    EXPECT_NO_THROW(c->execute(
        "BEGIN BEGIN OBRIX_FIS.PKG_APURACAO.CALCULA(-1, 1, :t, :m); EXCEPTION WHEN OTHERS THEN NULL; END; "
        "NULL; END;",
        p));
    EXPECT_THROW(c->execute("BEGIN OBRIX_FIS.PKG_APURACAO.CALCULA(p_nao => 1); END;", p), DatabaseError);
    EXPECT_THROW(c->execute("BEGIN OBRIX_FIS.PKG_APURACAO.CALCULA(1, 2, 3, :m); END;", p), DatabaseError);
    try {
        c->execute("BEGIN RAISE_APPLICATION_ERROR(-20050, 'Período fechado'); END;");
        FAIL();
    } catch (const ApplicationError& e) {
        EXPECT_EQ(e.code(), 20050);
    }
}

TEST_F(Session, PackageFunctionsInSqlAndTableFunctionsInFrom) {
    EXPECT_EQ(rows(*c, "SELECT OBRIX.TIRA_ACENTO('Ação') FROM DUAL"), "Acao");
    EXPECT_EQ(rows(*c, "SELECT TIRA_ACENTO('ç') FROM DUAL"), "c");
    EXPECT_EQ(
        rows(*c, "SELECT OBRIX_FIS.PKG_APURACAO.DATA_BASE, OBRIX_FIS.PKG_APURACAO.DATA_BASE + 1 FROM DUAL"),
        "01/12/2024|02/12/2024");
    Params p;
    p.set("n", 3);
    EXPECT_EQ(rows(*c,
                   "SELECT K.COD_ITEM, K.QTD FROM TABLE(OBRIX_FIS.PKG_BLOCO_K.PPL_K230('X', :n)) K ORDER BY "
                   "K.QTD DESC",
                   p),
              "X3|4,5\nX2|3\nX1|1,5");
    Query q(*c);
    q.setSql("SELECT * FROM TABLE(obrix_fis.pkg_bloco_k.ppl_k230('Y', 2))");
    q.open();
    EXPECT_EQ(q.fieldByName("QTD").dataType(), FieldType::Float);
    EXPECT_EQ(q.recordCount(), 2);
}

TEST_F(Session, SequencesAndDdl) {
    EXPECT_THROW(c->selectValue("SELECT OBRIX_FIS.SEQ_APURACAO.CURRVAL FROM DUAL"), DatabaseError);
    EXPECT_EQ(rows(*c, "SELECT OBRIX_FIS.SEQ_APURACAO.NEXTVAL SEQUENCIAL FROM DUAL"), "100");
    EXPECT_EQ(rows(*c, "SELECT OBRIX_FIS.SEQ_APURACAO.NEXTVAL, OBRIX_FIS.SEQ_APURACAO.CURRVAL FROM DUAL"),
              "110|110");
    // A drawn value is consumed even when the transaction rolls back.
    c->startTransaction();
    c->execute("INSERT INTO OBRIX_FIS.APURACAO (ID) VALUES (OBRIX_FIS.SEQ_APURACAO.NEXTVAL)");
    c->rollback();
    EXPECT_EQ(rows(*c, "SELECT OBRIX_FIS.SEQ_APURACAO.NEXTVAL FROM DUAL"), "130");
    EXPECT_THROW(c->execute("CREATE SEQUENCE OBRIX_FIS.SEQ_APURACAO"), DatabaseError);

    c->execute("ALTER TABLE OBRIX_FIS.APURACAO ADD (OBS VARCHAR2(5), DATA_CALCULO DATE DEFAULT SYSDATE)");
    c->execute("INSERT INTO OBRIX_FIS.APURACAO (ID, OBS) VALUES (2, 'abc')");
    EXPECT_EQ(
        rows(
            *c,
            "SELECT OBS, CASE WHEN DATA_CALCULO IS NOT NULL THEN 1 END FROM OBRIX_FIS.APURACAO WHERE ID = 2"),
        "abc|1");
    c->execute("COMMENT ON TABLE OBRIX_FIS.APURACAO IS 'x'");
    c->execute("CREATE UNIQUE INDEX OBRIX_FIS.UK_APURACAO_EMP ON OBRIX_FIS.APURACAO (EMPRESA, OBS)");
    c->execute("INSERT INTO OBRIX_FIS.APURACAO (ID, EMPRESA, OBS) VALUES (3, 1, 'x')");
    try {
        c->execute("INSERT INTO OBRIX_FIS.APURACAO (ID, EMPRESA, OBS) VALUES (4, 1, 'x')");
        FAIL();
    } catch (const DatabaseError& e) {
        EXPECT_STREQ(e.what(), "ORA-00001: unique constraint (OBRIX_FIS.UK_APURACAO_EMP) violated");
    }
    c->execute("DROP VIEW OBRIX_FIS.V_APURACAO");
    EXPECT_THROW(c->selectValue("SELECT COUNT(*) FROM OBRIX_FIS.V_APURACAO"), DatabaseError);
    c->execute("DROP TABLE OBRIX.CLAUSULA_IN");
    EXPECT_THROW(c->selectValue("SELECT COUNT(*) FROM OBRIX.CLAUSULA_IN"), DatabaseError);
}

TEST_F(Session, TheEngineBelowTheDialectCannotBeTurnedAgainstTheFiles) {
    sqlite3* h = c->sqliteHandle();
    auto run = [&](const char* sql) {
        char* err = nullptr;
        int rc = sqlite3_exec(h, sql, nullptr, nullptr, &err);
        std::string msg = err ? err : "";
        sqlite3_free(err);
        return std::make_pair(rc, msg);
    };
    // The FTS3 tokenizer hook (code addresses in and out) refuses in both forms.
    for (const char* sql :
         {"SELECT fts3_tokenizer('simple')", "SELECT fts3_tokenizer('x', x'0000000000000000')"}) {
        SCOPED_TRACE(sql);
        EXPECT_NE(run(sql).first, SQLITE_OK);
    }
    // Defensive mode: the schema table cannot be written even with writable_schema.
    run("PRAGMA writable_schema = ON");
    EXPECT_NE(run("UPDATE OBRIX.sqlite_master SET sql = 'x' WHERE name = 'OBRIX_FIS.APURACAO'").first,
              SQLITE_OK);
    EXPECT_EQ(rows(*c, "SELECT TOTAL FROM OBRIX_FIS.APURACAO"), "10,5");
}

TEST(TwoSessions, OneDirectory) {
    packages();
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("obx_db_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        auto a = Connection::openDirectory(dir.string());
        a->executeScript(kSchema);
        auto b = Connection::openDirectory(dir.string());
        // Every schema in one file.
        EXPECT_TRUE(fs::exists(dir / "OBRIX.db"));
        for (const char* f : {"OBRIX_FIS.db", "OBRIX_COOP.db"})
            EXPECT_FALSE(fs::exists(dir / f)) << f;

        // The second session sees the first's commit, not its open transaction.
        a->startTransaction();
        a->execute("INSERT INTO OBRIX_FIS.APURACAO (ID, TOTAL) VALUES (1, 5)");
        EXPECT_EQ(rows(*b, "SELECT COUNT(*) FROM OBRIX_FIS.APURACAO"), "0");
        a->commit();
        EXPECT_EQ(rows(*b, "SELECT TOTAL FROM OBRIX_FIS.APURACAO"), "5");

        // Session-private rows stay apart; the view over them follows each session's own rows.
        a->execute("INSERT INTO OBRIX.CLAUSULA_IN (CHAVE, NUMERO, CARACTER) VALUES (2, 1, 'de A')");
        b->execute("INSERT INTO OBRIX.CLAUSULA_IN (CHAVE, NUMERO, CARACTER) VALUES (2, 1, 'de B')");
        EXPECT_EQ(rows(*a, "SELECT CARACTER FROM OBRIX_FIS.V_APURACAO"), "de A");
        EXPECT_EQ(rows(*b, "SELECT CARACTER FROM OBRIX_FIS.V_APURACAO"), "de B");
        b->execute("DELETE FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 2");
        EXPECT_EQ(rows(*a, "SELECT COUNT(*) FROM OBRIX.CLAUSULA_IN"), "1");

        // Sequences are shared and never hand out a value twice.
        EXPECT_EQ(rows(*a, "SELECT OBRIX_FIS.SEQ_APURACAO.NEXTVAL FROM DUAL"), "100");
        EXPECT_EQ(rows(*b, "SELECT OBRIX_FIS.SEQ_APURACAO.NEXTVAL FROM DUAL"), "110");

        // A writer waiting on the other's transaction gives the lock error, not a hang.
        a->startTransaction();
        a->execute("UPDATE OBRIX_FIS.APURACAO SET TOTAL = 6");
        sqlite3_busy_timeout(b->sqliteHandle(), 50);
        try {
            b->execute("UPDATE OBRIX_FIS.APURACAO SET TOTAL = 7");
            ADD_FAILURE() << "no lock error";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.code(), ora::ResourceBusy);
        }
        a->rollback();
    }
    {
        // A new session recreates the temporary table and the view from the catalog.
        auto c = Connection::openDirectory(dir.string(), false);
        EXPECT_EQ(rows(*c, "SELECT COUNT(*) FROM OBRIX.CLAUSULA_IN"), "0");
        EXPECT_EQ(rows(*c, "SELECT ID, TOTAL, CARACTER FROM OBRIX_FIS.V_APURACAO"), "1|5|");
    }
    fs::remove_all(dir);
}

// A folder of the earlier layout (a file per schema) is refused with the file named; nothing in it
// is made or changed.
TEST(TwoSessions, AFolderOfOneFilePerSchemaIsRefused) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("obx_db_antiga_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "OBRIX_FIS.db") << "x";
    try {
        auto c = Connection::openDirectory(dir.string());
        ADD_FAILURE() << "opened";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), 12154);
        EXPECT_NE(std::string(e.what()).find("OBRIX_FIS.db"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(dir / "OBRIX.db"));
    fs::remove_all(dir);
}

// A tax department on one database: two users with lists open (their queries have shown the
// first rows only) and a third saving over two schemas. The save does not wait for the readers,
// the readers keep showing the rows of the moment they opened, and the commit stays one commit
// over both schemas (one file, write-ahead log).
TEST(TwoSessions, TwoReadersAndOneWriterWorkSideBySide) {
    packages();
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("obx_db_readers_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        auto escritor = Connection::openDirectory(dir.string());
        escritor->executeScript(kSchema);
        escritor->startTransaction();
        for (int i = 1; i <= 2000; ++i)
            escritor->execute("INSERT INTO OBRIX_FIS.APURACAO (ID, EMPRESA, TOTAL) VALUES (" +
                              std::to_string(i) + ", 1, 1)");
        escritor->commit();
        auto leitor1 = Connection::openDirectory(dir.string(), false);
        auto leitor2 = Connection::openDirectory(dir.string(), false);
        Query lista1(*leitor1), lista2(*leitor2);
        for (Query* q : {&lista1, &lista2}) {
            q->sql().setText("SELECT ID, TOTAL FROM OBRIX_FIS.APURACAO ORDER BY ID");
            q->open();
            EXPECT_EQ(q->fieldByName("ID").asInteger(), 1);
        }
        // Without waiting: a reader's lock would make the commit fail at once.
        sqlite3_busy_timeout(escritor->sqliteHandle(), 0);
        escritor->startTransaction();
        escritor->execute("UPDATE OBRIX_FIS.APURACAO SET TOTAL = 2");
        escritor->execute(
            "INSERT INTO OBRIX.OBRIX_SESSION (NAME, N_VALUE, C_VALUE) VALUES ('GRAVOU', 1, 'x')");
        EXPECT_NO_THROW(escritor->commit());
        EXPECT_FALSE(escritor->inTransaction());
        // What the lists show is what they opened on; opened again, the saved rows.
        lista1.last();
        EXPECT_EQ(lista1.recordCount(), 2000);
        EXPECT_EQ(lista1.fieldByName("TOTAL").asString(), "1");
        lista2.close();
        lista2.open();
        EXPECT_EQ(lista2.fieldByName("TOTAL").asString(), "2");
        EXPECT_EQ(rows(*leitor1, "SELECT COUNT(*) FROM OBRIX.OBRIX_SESSION WHERE NAME = 'GRAVOU'"), "1");
        // A reader can save too while the other list stays open.
        EXPECT_NO_THROW(leitor2->execute("UPDATE OBRIX_FIS.APURACAO SET TOTAL = 3 WHERE ID = 1"));
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(escritor->sqliteHandle(), "PRAGMA OBRIX.journal_mode", -1, &st, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
        sqlite3_finalize(st);
    }
    fs::remove_all(dir);
}

} // namespace
