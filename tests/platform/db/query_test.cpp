// Query: SQL lines, parameters, fields, navigation, editing, events, observers, cached updates.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "helpers.h"

using namespace platform::db;
using dbtest::rows;

namespace {

class QueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        c = dbtest::memory();
        c->executeScript(R"(
CREATE TABLE OBRIX_FIS.HIST (ID NUMBER(10) PRIMARY KEY, DESCRICAO VARCHAR2(20) NOT NULL, VALOR NUMBER(15,2), DATA DATE);
INSERT INTO OBRIX_FIS.HIST VALUES (1, 'um', 1.5, DATE '2024-01-10');
INSERT INTO OBRIX_FIS.HIST VALUES (2, 'dois', 2, DATE '2024-02-10');
INSERT INTO OBRIX_FIS.HIST VALUES (3, 'Três', NULL, NULL);
)");
    }

    // A query over HIST with update statements, as a record list window has it.
    void editable(Query& q, UpdateSql& u, bool cached) {
        q.setConnection(c.get());
        q.setSql("SELECT ID, DESCRICAO, VALOR, DATA FROM OBRIX_FIS.HIST ORDER BY ID");
        q.setCachedUpdates(cached);
        u.insertSql().setText("INSERT INTO OBRIX_FIS.HIST (ID, DESCRICAO, VALOR, DATA) VALUES (:ID, "
                              ":DESCRICAO, :VALOR, :DATA)");
        u.modifySql().setText("UPDATE OBRIX_FIS.HIST SET DESCRICAO = :DESCRICAO, VALOR = :VALOR, DATA = "
                              ":DATA WHERE ID = :OLD_ID");
        u.deleteSql().setText("DELETE FROM OBRIX_FIS.HIST WHERE ID = :OLD_ID");
        q.setUpdateObject(&u);
        q.open();
    }
    std::string table() { return rows(*c, "SELECT ID, DESCRICAO, VALOR FROM OBRIX_FIS.HIST ORDER BY ID"); }

    std::unique_ptr<Connection> c;
};

TEST_F(QueryTest, FieldsTypesAndTextForms) {
    Query q(*c);
    q.sql().add("SELECT ID, DESCRICAO, VALOR, DATA, VALOR * 2 DOBRO, SYSDATE AGORA,");
    q.sql().add("  '  ' CONECTOR, RPAD(' ', 30) CAMPO, COUNT(*) OVER () N");
    q.sql().add("FROM OBRIX_FIS.HIST WHERE ID = :id");
    q.paramByName("ID").setAsInteger(1);
    q.open();
    ASSERT_EQ(q.fieldCount(), 9);
    const std::pair<const char*, FieldType> types[] = {
        {"ID", FieldType::Integer},      {"DESCRICAO", FieldType::String}, {"VALOR", FieldType::Float},
        {"DATA", FieldType::DateTime},   {"DOBRO", FieldType::Float},      {"AGORA", FieldType::DateTime},
        {"CONECTOR", FieldType::String}, {"CAMPO", FieldType::String},     {"N", FieldType::Float}};
    for (auto [name, type] : types)
        EXPECT_EQ(q.fieldByName(name).dataType(), type) << name;
    EXPECT_EQ(q.fieldByName("descricao").size(), 20);
    EXPECT_EQ(q.fieldByName("CONECTOR").size(), 2);
    EXPECT_EQ(q.fieldByName("CAMPO").size(), 30);
    EXPECT_EQ(q.fieldByName("ID").asString(), "1");
    EXPECT_EQ(q.fieldByName("VALOR").asString(), "1,5");
    EXPECT_EQ(q.fieldByName("VALOR").asFloat(), 1.5);
    EXPECT_EQ(q.fieldByName("DOBRO").asString(), "3");
    EXPECT_EQ(q.fieldByName("DATA").asString(), "10/01/2024");
    EXPECT_EQ(q.fieldByName("DATA").asDateTime(), platform::DateTime::fromCivil(2024, 1, 10));
    EXPECT_TRUE(q.fieldByName("DATA").value().isDate());
    EXPECT_EQ(q.fieldByName("CONECTOR").asString(), "  ");
    EXPECT_THROW(q.fieldByName("NAO_HA"), platform::Error);
    EXPECT_EQ(q.findField("NAO_HA"), nullptr);
}

TEST_F(QueryTest, SqlLinesAndParametersKeptByName) {
    Query q(*c);
    q.sql().add("SELECT DESCRICAO FROM OBRIX_FIS.HIST WHERE ID = :1 OR ID = :1");
    ASSERT_EQ(q.paramCount(), 1);
    q.params()[0].setValue(2);
    q.open();
    EXPECT_EQ(q.fields(0).asString(), "dois");
    q.sql().add("OR VALOR = :valor"); // changing the SQL closes the query
    EXPECT_FALSE(q.active());
    ASSERT_EQ(q.paramCount(), 2);
    EXPECT_EQ(q.paramByName("1").asInteger(), 2);
    q.paramByName("VALOR").setAsString("1,5");
    q.sql().add("ORDER BY 1");
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    q.sql().remove(q.sql().count() - 1);
    q.sql().insert(1, "/* Clausula WHERE */");
    EXPECT_EQ(q.sql().indexOf("/* Clausula WHERE */"), 1);
    EXPECT_EQ(q.sql().count(), 3);
}

TEST_F(QueryTest, NavigationBookmarksAndLocate) {
    Query q(*c);
    q.setSql("SELECT ID, DESCRICAO FROM OBRIX_FIS.HIST ORDER BY ID");
    q.open();
    EXPECT_TRUE(q.bof());
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.recordCount(), 3);
    std::string seen;
    for (; !q.eof(); q.next())
        seen += q.fieldByName("ID").asString();
    EXPECT_EQ(seen, "123");
    EXPECT_EQ(q.recNo(), 3);
    q.prior();
    EXPECT_EQ(q.recNo(), 2);
    Bookmark b = q.bookmark();
    q.first();
    EXPECT_EQ(q.recNo(), 1);
    q.gotoBookmark(b);
    EXPECT_EQ(q.fieldByName("ID").asInteger(), 2);
    q.last();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.recNo(), 3);
    q.moveTo(1);
    EXPECT_EQ(q.valueAt(3, 1).asString(), "Três");
    EXPECT_TRUE(q.locate("DESCRICAO", Variant("tr"), {true, true}));
    EXPECT_EQ(q.recNo(), 3);
    EXPECT_FALSE(q.locate("DESCRICAO", Variant("tr")));
    EXPECT_EQ(q.recNo(), 3);
    EXPECT_TRUE(q.locate("ID;DESCRICAO", {Variant("2"), Variant("dois")}));
    EXPECT_EQ(q.recNo(), 2);

    Query empty(*c);
    empty.setSql("SELECT ID FROM OBRIX_FIS.HIST WHERE 1 = 0");
    empty.open();
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(empty.eof() && empty.bof());
    EXPECT_EQ(empty.recordCount(), 0);
    EXPECT_EQ(empty.recNo(), 0);
}

TEST_F(QueryTest, RowsAreFetchedLazilyAndCountedWithoutFetching) {
    c->execute("CREATE TABLE OBRIX.NUMEROS (N NUMBER(10))");
    c->execute("INSERT INTO OBRIX.NUMEROS WITH S (X) AS (SELECT 1 FROM DUAL UNION ALL SELECT X + 1 FROM S "
               "WHERE X < 5000) SELECT X FROM S");
    Query q(*c);
    q.setSql("SELECT N FROM OBRIX.NUMEROS ORDER BY N");
    q.open();
    EXPECT_EQ(q.recordCount(), 5000);
    q.moveTo(4000);
    EXPECT_EQ(q.fields(0).asInteger(), 4000);
    EXPECT_EQ(q.recordCount(), 5000);

    // Forward-only: only the current row; going back is refused.
    Query u(*c);
    u.setUniDirectional(true);
    u.setSql("SELECT N FROM OBRIX.NUMEROS ORDER BY N");
    u.open();
    long sum = 0;
    int count = 0;
    for (; !u.eof(); u.next()) {
        sum += u.fieldByName("N").asInteger();
        ++count;
    }
    EXPECT_EQ(count, 5000);
    EXPECT_EQ(sum, 5000L * 5001 / 2);
    EXPECT_THROW(u.prior(), platform::Error);
    EXPECT_THROW(u.edit(), platform::Error);
}

TEST_F(QueryTest, EventsAndObservers) {
    struct Log : DataSetObserver {
        std::string s;
        void activeChanged(Query& q) override { s += q.active() ? "[open]" : "[close]"; }
        void stateChanged(Query& q) override {
            s += "[state" + std::to_string(static_cast<int>(q.state())) + "]";
        }
        void recordChanged(Query&) override { s += "[rec]"; }
        void fieldChanged(Query&, Field& f) override { s += "[field " + f.fieldName() + "]"; }
        void dataSetChanged(Query&) override { s += "[changed]"; }
    } log;
    Query q;
    UpdateSql u;
    std::string events;
    q.beforeOpen = [&](Query&) { events += "bo "; };
    q.afterOpen = [&](Query&) { events += "ao "; };
    q.afterScroll = [&](Query&) { events += "as "; };
    q.onNewRecord = [&](Query& d) {
        events += "new ";
        d.fieldByName("DESCRICAO").setAsString("novo");
    };
    q.beforePost = [&](Query&) { events += "bp "; };
    q.afterPost = [&](Query&) { events += "ap "; };
    q.addObserver(&log);
    editable(q, u, true);
    EXPECT_EQ(events, "bo ao as ");
    events.clear();
    q.next();
    q.append();
    q.fieldByName("ID").setAsInteger(9);
    q.post();
    EXPECT_EQ(events, "as new as bp ap ");
    EXPECT_EQ(log.s, "[open][state1][rec][state3][field DESCRICAO][changed][field ID][state1][changed]");
    q.removeObserver(&log);
    q.disableControls();
    q.close();
    q.enableControls();
}

// What data-aware controls rely on: they hear of an open before the after-open handler, write
// what was typed when a post starts (before beforePost and the required-field check), and
// learn that the data set is gone.
TEST_F(QueryTest, ObserversHearOfTheOpenFirstWriteOnPostAndOfTheDestruction) {
    struct Control : DataSetObserver {
        std::string* events = nullptr;
        std::string typed; // a control's pending text for DESCRICAO
        Query* gone = nullptr;
        void activeChanged(Query& q) override { *events += q.active() ? "[open] " : "[close] "; }
        void updateData(Query& q) override {
            *events += "[write] ";
            if (!typed.empty()) q.fieldByName("DESCRICAO").setAsString(typed);
            typed.clear();
        }
        void dataSetDestroyed(Query& q) override {
            *events += "[gone] ";
            gone = &q;
        }
    };
    std::string events;
    Control a, b;
    a.events = b.events = &events;
    UpdateSql u;
    auto q = std::make_unique<Query>();
    q->afterOpen = [&](Query& d) { events += "ao(" + std::to_string(d.fieldCount()) + ") "; };
    q->beforePost = [&](Query& d) { events += "bp(" + d.fieldByName("DESCRICAO").asString() + ") "; };
    q->addObserver(&a);
    q->addObserver(&b);
    editable(*q, u, true);
    EXPECT_EQ(events, "[open] [open] ao(4) ");

    // The required DESCRICAO is only filled by the control's pending text.
    events.clear();
    q->append();
    q->fieldByName("ID").setAsInteger(8);
    a.typed = "digitado";
    q->post();
    EXPECT_EQ(events, "[write] [write] bp(digitado) ");
    EXPECT_EQ(q->fieldByName("DESCRICAO").asString(), "digitado");
    // Browse state: nothing to post, nothing to write.
    events.clear();
    q->post();
    EXPECT_EQ(events, "");
    // Disabled controls still write (what was typed is never lost).
    q->edit();
    b.typed = "outro";
    q->disableControls();
    q->post();
    q->enableControls();
    EXPECT_EQ(q->fieldByName("DESCRICAO").asString(), "outro");

    // Destruction: every observer hears of it once, even one removing the other meanwhile.
    struct Remover : DataSetObserver {
        DataSetObserver* other = nullptr;
        int calls = 0;
        void dataSetDestroyed(Query& q) override {
            ++calls;
            q.removeObserver(other);
        }
    } remover;
    remover.other = &b;
    events.clear();
    q->removeObserver(&a);
    q->removeObserver(&b);
    q->addObserver(&remover);
    q->addObserver(&b);
    q->addObserver(&a);
    Query* raw = q.get();
    q.reset();
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(a.gone, raw);
    EXPECT_EQ(b.gone, nullptr);
    EXPECT_EQ(events, "[gone] ");
}

// Types follow through sub-queries (the engine declares none for an expression) and views.
TEST_F(QueryTest, FieldTypesFollowThroughSubQueriesAndViews) {
    c->execute("CREATE OR REPLACE VIEW OBRIX_FIS.V_HIST AS SELECT ID, DATA, DATA + 1 X, ADD_MONTHS(DATA, 1) "
               "Y FROM OBRIX_FIS.HIST");
    struct Case {
        const char* sql;
        std::vector<std::pair<const char*, FieldType>> types;
    };
    const Case cases[] = {
        {"SELECT * FROM (SELECT DATA + 1 X, ADD_MONTHS(DATA, 1) Y, VALOR * 2 Z, DESCRICAO || '!' W FROM "
         "OBRIX_FIS.HIST WHERE ID = 1)",
         {{"X", FieldType::DateTime},
          {"Y", FieldType::DateTime},
          {"Z", FieldType::Float},
          {"W", FieldType::String}}},
        {"SELECT S.Y, X, ID FROM (SELECT ID, DATA + 1 X, ADD_MONTHS(DATA, 1) AS Y FROM OBRIX_FIS.HIST WHERE "
         "ID = 1) S",
         {{"Y", FieldType::DateTime}, {"X", FieldType::DateTime}, {"ID", FieldType::Integer}}},
        {"SELECT T.*, X + 1 X2 FROM (SELECT * FROM (SELECT DATA + 1 X FROM OBRIX_FIS.HIST WHERE ID = 1)) T",
         {{"X", FieldType::DateTime}, {"X2", FieldType::DateTime}}},
        {"SELECT ID, DATA, Y, X FROM OBRIX_FIS.V_HIST WHERE ID = 1",
         {{"ID", FieldType::Integer},
          {"DATA", FieldType::DateTime},
          {"Y", FieldType::DateTime},
          {"X", FieldType::DateTime}}},
        {"SELECT * FROM OBRIX_FIS.V_HIST WHERE ID = 1",
         {{"ID", FieldType::Integer},
          {"DATA", FieldType::DateTime},
          {"X", FieldType::DateTime},
          {"Y", FieldType::DateTime}}},
        {"SELECT V.* FROM (SELECT * FROM OBRIX_FIS.V_HIST WHERE ID = 1) V",
         {{"ID", FieldType::Integer},
          {"DATA", FieldType::DateTime},
          {"X", FieldType::DateTime},
          {"Y", FieldType::DateTime}}},
        // A CASE takes the type of its first branch that is not NULL, a sub-query's column
        // included, and an analytic call that of its function: the first row's NULL says nothing.
        {"SELECT CASE WHEN S.ID = 0 THEN S.X END X, CASE WHEN S.ID = 1 THEN NULL ELSE S.V END V, "
         "CASE WHEN S.ID = 0 THEN S.T END T FROM (SELECT ID, DATA + 1 X, VALOR * 2 V, SUM(VALOR) OVER () T "
         "FROM OBRIX_FIS.HIST WHERE ID = 1) S",
         {{"X", FieldType::DateTime}, {"V", FieldType::Float}, {"T", FieldType::Float}}},
        {"SELECT CASE WHEN ID = 1 THEN NULL ELSE DATA END D, S.T FROM (SELECT ID, DATA, SUM(VALOR) OVER () T "
         "FROM OBRIX_FIS.HIST WHERE ID = 3) S",
         {{"D", FieldType::DateTime}, {"T", FieldType::Float}}},
        // MIN, MAX, GREATEST, NVL take the type of a sub-query's column they are called on, also
        // as a CASE's branch (the first row's date of HIST 3 is NULL).
        {"SELECT MIN(S.X) M, GREATEST(MAX(S.X), DATE '2024-01-01') G, CASE WHEN COUNT(*) = 0 THEN MIN(S.X) "
         "END C, "
         "NVL(MAX(S.X), DATE '2024-01-01') N FROM (SELECT DATA + 1 X FROM OBRIX_FIS.HIST WHERE ID = 1) S",
         {{"M", FieldType::DateTime},
          {"G", FieldType::DateTime},
          {"C", FieldType::DateTime},
          {"N", FieldType::DateTime}}},
        {"SELECT S.ID, NVL(S.X, S.X) X FROM (SELECT ID, DATA + 1 X FROM OBRIX_FIS.HIST) S ORDER BY S.ID DESC",
         {{"ID", FieldType::Integer}, {"X", FieldType::DateTime}}},
        // A CAST has the type it names; a sub-query of one value, cast, the same.
        {"SELECT CAST(VALOR AS NUMBER) N, CAST((SELECT MAX(VALOR) FROM OBRIX_FIS.HIST WHERE ID = 3) AS "
         "NUMBER(15, 2)) M, CAST(ID AS VARCHAR2(3)) S FROM OBRIX_FIS.HIST WHERE ID = 3",
         {{"N", FieldType::Float}, {"M", FieldType::Float}, {"S", FieldType::String}}},
        // The SELECT after a WITH clause is typed as any other: its first row's NULLs say nothing.
        {"WITH W (I, V, D) AS (SELECT ID, VALOR, DATA FROM OBRIX_FIS.HIST) SELECT SUM(V) T, "
         "MAX(ADD_MONTHS(D, 1)) Y, 'x' || I X FROM W WHERE I = 3 GROUP BY I",
         {{"T", FieldType::Float}, {"Y", FieldType::DateTime}, {"X", FieldType::String}}},
    };
    for (const Case& k : cases) {
        Query q(*c);
        q.setSql(k.sql);
        q.open();
        ASSERT_EQ(q.fieldCount(), static_cast<int>(k.types.size())) << k.sql;
        for (auto [name, type] : k.types)
            EXPECT_EQ(q.fieldByName(name).dataType(), type) << k.sql << " " << name;
    }
    {
        // A bind value has no type before it is bound: a CASE whose first branch is one takes the
        // type of the next branch that has one.
        Query b(*c);
        b.setSql("SELECT CASE WHEN ID = 1 THEN :d ELSE DATA END D FROM OBRIX_FIS.HIST WHERE ID = 1");
        b.paramByName("d").setAsDateTime(platform::DateTime::fromCivil(2024, 3, 1));
        b.open();
        EXPECT_EQ(b.fieldByName("D").dataType(), FieldType::DateTime);
        EXPECT_EQ(b.fieldByName("D").asDateTime(), platform::DateTime::fromCivil(2024, 3, 1));
        // A bare bind value as a column has the type of the parameter bound to it, known before
        // the statement runs: a date, not its day number; a number a number; a date declared
        // without a value a date.
        Query d(*c);
        d.setSql("SELECT :d D, :n AS N, :v V, :s S, ID FROM OBRIX_FIS.HIST WHERE ID = 1");
        d.paramByName("d").setAsDateTime(platform::DateTime::fromCivil(2024, 3, 1));
        d.paramByName("n").setAsFloat(2.5);
        d.paramByName("v").setDataType(FieldType::DateTime);
        d.paramByName("v").clear();
        const std::vector<FieldType> tipos = d.columnTypes();
        EXPECT_EQ(std::vector<FieldType>(tipos.begin(), tipos.begin() + 4),
                  (std::vector<FieldType>{FieldType::DateTime, FieldType::Float, FieldType::DateTime,
                                          FieldType::Unknown}));
        d.open();
        EXPECT_EQ(d.fieldByName("D").dataType(), FieldType::DateTime);
        EXPECT_EQ(d.fieldByName("D").asDateTime(), platform::DateTime::fromCivil(2024, 3, 1));
        EXPECT_EQ(d.fieldByName("N").dataType(), FieldType::Float);
        EXPECT_TRUE(d.fieldByName("V").isNull());
    }
    Query q(*c);
    q.setSql("SELECT * FROM (SELECT DATA + 1 X, ADD_MONTHS(DATA, 1) Y FROM OBRIX_FIS.HIST WHERE ID = 1)");
    q.open();
    EXPECT_EQ(q.fieldByName("X").asDateTime(), platform::DateTime::fromCivil(2024, 1, 11));
    EXPECT_EQ(q.fieldByName("Y").asString(), "10/02/2024");
}

TEST_F(QueryTest, PostAndDeleteWithoutCachedUpdatesWriteAtOnce) {
    Query q;
    UpdateSql u;
    editable(q, u, false);
    q.edit();
    EXPECT_EQ(q.state(), DataSetState::Edit);
    q.fieldByName("VALOR").setAsString("7,25");
    EXPECT_EQ(q.fieldByName("VALOR").oldValue().asFloat(), 1.5);
    EXPECT_EQ(q.fieldByName("VALOR").newValue().asFloat(), 7.25);
    q.post();
    EXPECT_EQ(table(), "1|um|7,25\n2|dois|2\n3|Três|");
    q.insert();
    q.fieldByName("ID").setAsInteger(4);
    q.fieldByName("DESCRICAO").setAsString("quatro");
    q.post();
    q.last();
    q.deleteRecord();
    EXPECT_EQ(table(), "1|um|7,25\n2|dois|2\n4|quatro|");
    // A failing write keeps the edit, as the toolkit does.
    q.first();
    q.fieldByName("DESCRICAO").clear();
    EXPECT_THROW(q.post(), DatabaseError);
    EXPECT_EQ(q.state(), DataSetState::Edit);
    q.cancel();
    EXPECT_EQ(q.fieldByName("DESCRICAO").asString(), "quatro"); // insert() put it before row 1

    Query ro(*c);
    ro.setSql("SELECT ID FROM OBRIX_FIS.HIST");
    ro.open();
    EXPECT_THROW(ro.edit(), platform::Error);
}

TEST_F(QueryTest, CachedUpdatesAppliedFailedAndCancelled) {
    Query q;
    UpdateSql u;
    editable(q, u, true);
    // edit row 1, delete row 2, insert row 5
    q.edit();
    q.fieldByName("DESCRICAO").setAsString("UM");
    q.post();
    q.next();
    q.deleteRecord();
    q.append();
    q.fieldByName("ID").setAsInteger(5);
    q.fieldByName("DESCRICAO").setAsString("cinco");
    q.post();
    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(q.recordCount(), 3);
    EXPECT_EQ(table(), "1|um|1,5\n2|dois|2\n3|Três|"); // nothing written yet

    // Failed: the row that breaks a constraint leaves every row pending, nothing is written.
    q.append();
    q.fieldByName("ID").setAsInteger(6);
    q.post(); // DESCRICAO is NOT NULL in the table
    c->startTransaction();
    EXPECT_THROW(q.applyUpdates(), DatabaseError);
    c->rollback();
    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(table(), "1|um|1,5\n2|dois|2\n3|Três|");

    // Fix the row and apply in the caller's transaction.
    q.last();
    q.fieldByName("DESCRICAO").setAsString("seis");
    q.post();
    c->startTransaction();
    q.applyUpdates();
    EXPECT_TRUE(c->inTransaction());
    c->commit();
    q.commitUpdates();
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(table(), "1|UM|1,5\n3|Três|\n5|cinco|\n6|seis|");

    // Cancelled: edits revert, inserted rows go, deleted rows come back.
    q.first();
    q.deleteRecord();
    q.edit();
    q.fieldByName("DESCRICAO").setAsString("tres");
    q.post();
    q.append();
    q.fieldByName("ID").setAsInteger(7);
    q.fieldByName("DESCRICAO").setAsString("sete");
    q.post();
    EXPECT_EQ(q.recordCount(), 4);
    q.cancelUpdates();
    EXPECT_FALSE(q.updatesPending());
    std::string shown;
    for (q.first(); !q.eof(); q.next())
        shown += q.fieldByName("DESCRICAO").asString() + ";";
    EXPECT_EQ(shown, "UM;Três;cinco;seis;");
}

TEST_F(QueryTest, AValueBeyondItsColumnIsRefusedByCaptionAndLimitAndNothingIsWritten) {
    const std::string before = table();
    struct Case {
        const char* field;
        const char* label; // the field's caption; none: the field's name is told
        std::string typed;
        const char* message; // empty: saved whole
        const char* database;
    } cases[] = {
        {"DESCRICAO", "Descrição", std::string(21, 'x'),
         "O campo \"Descrição\" aceita no máximo 20 caracteres.", "ORA-12899"},
        // characters, not bytes: 20 accented letters fit
        {"DESCRICAO", "Descrição", "ÇÃÉÍÓÚçãéíóúÂÊÔâêôÀàÕõ",
         "O campo \"Descrição\" aceita no máximo 20 caracteres.", "ORA-12899"},
        {"DESCRICAO", "Descrição", "ÇÃÉÍÓÚçãéíóúÂÊÔâêôÀà", "", ""},
        {"VALOR", "Valor", "10000000000000", "O campo \"Valor\" aceita no máximo 9.999.999.999.999,99.",
         "ORA-01438"},
        {"VALOR", nullptr, "10000000000000", "O campo \"VALOR\" aceita no máximo 9.999.999.999.999,99.",
         "ORA-01438"},
        {"VALOR", nullptr, "-9999999999999,99", "", ""},
        // rounded to the column's two places it passes the limit
        {"VALOR", "Valor", "9999999999999,999", "O campo \"Valor\" aceita no máximo 9.999.999.999.999,99.",
         "ORA-01438"},
    };
    for (bool cached : {false, true}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.field) + " " + k.typed + (cached ? " cached" : ""));
            c->executeScript("DELETE FROM OBRIX_FIS.HIST WHERE ID = 9");
            Query q;
            UpdateSql u;
            editable(q, u, cached);
            if (k.label) q.fieldByName(k.field).setDisplayLabel(k.label);
            for (bool inserting : {false, true}) {
                if (inserting) {
                    q.append();
                    q.fieldByName("ID").setAsInteger(9);
                    if (std::string(k.field) != "DESCRICAO") q.fieldByName("DESCRICAO").setAsString("nove");
                } else {
                    q.first();
                    q.edit();
                }
                q.fieldByName(k.field).setAsString(k.typed);
                try {
                    q.post();
                    q.applyUpdates();
                    q.commitUpdates();
                    EXPECT_EQ(k.message, std::string()) << "saved";
                    EXPECT_EQ(q.fieldByName(k.field).asString(), k.typed);
                    EXPECT_EQ(rows(*c, std::string("SELECT ") + k.field +
                                           " FROM OBRIX_FIS.HIST WHERE ID = " + (inserting ? "9" : "1")),
                              k.typed);
                } catch (const FieldValueTooLarge& e) {
                    EXPECT_EQ(e.what(), std::string(k.message));
                    EXPECT_NE(e.technicalDetail().find(k.database), std::string::npos) << e.technicalDetail();
                    EXPECT_EQ(table(), before); // nothing written
                    if (!cached) {
                        EXPECT_NE(q.state(), DataSetState::Browse); // the edit stays to be mended
                    }
                    if (q.state() != DataSetState::Browse) q.cancel();
                    q.cancelUpdates();
                }
            }
            c->executeScript("UPDATE OBRIX_FIS.HIST SET DESCRICAO = 'um', VALOR = 1.5 WHERE ID = 1");
        }
    }
}

TEST_F(QueryTest, DualWithoutRowsKeepsInsertedRowsInMemory) {
    Query q(*c);
    UpdateSql u;
    q.setSql("SELECT '  ' CONECTOR, RPAD(' ', 30) CAMPO, RPAD(' ', 15) OPERADOR FROM DUAL WHERE 1 = 0");
    q.setCachedUpdates(true);
    u.modifySql().setText("/* inserido para permitir alterar */");
    u.insertSql().setText("/* inserido para permitir inserir */");
    u.deleteSql().setText("/* inserido para permitir excluir */");
    q.setUpdateObject(&u);
    q.open();
    EXPECT_TRUE(q.isEmpty());
    for (const char* campo : {"CODIGO", "NOME"}) {
        q.append();
        q.fieldByName("CONECTOR").setAsString("E");
        q.fieldByName("CAMPO").setAsString(campo);
        q.post();
    }
    EXPECT_EQ(q.recordCount(), 2);
    q.applyUpdates();
    q.commitUpdates();
    q.first();
    EXPECT_EQ(q.fieldByName("CAMPO").asString(), "CODIGO");
    q.next();
    EXPECT_EQ(q.fieldByName("CAMPO").asString(), "NOME");
    EXPECT_EQ(q.rowsAffected(), 0); // texts that do nothing change no row
}

// The rows a write changed, read after applyUpdates (summed over the rows it wrote) and after a
// post or delete written at once: a row another session deleted or changed (the statement keys
// the old values) counts 0, so the caller can tell the user instead of taking it as saved.
TEST_F(QueryTest, RowsAffectedCountsWhatTheUpdateStatementsChanged) {
    struct Caso {
        const char* nome;
        bool cached;
        const char* antes; // what another session does after the query opened ("" nothing)
        std::function<void(Query&)> escreve;
        std::int64_t linhas;
        const char* tabela;
    };
    const auto altera = [](Query& q) {
        q.first();
        q.fieldByName("DESCRICAO").setAsString("UM");
        q.post();
    };
    const auto exclui = [](Query& q) {
        q.first();
        q.deleteRecord();
    };
    const std::vector<Caso> casos = {
        {"change", true, "", altera, 1, "1|UM|1,5\n2|dois|2\n3|Três|"},
        {"change of a deleted row", true, "DELETE FROM OBRIX_FIS.HIST WHERE ID = 1", altera, 0,
         "2|dois|2\n3|Três|"},
        {"change of a changed row", true, "UPDATE OBRIX_FIS.HIST SET DESCRICAO = 'outro' WHERE ID = 1",
         altera, 0, "1|outro|1,5\n2|dois|2\n3|Três|"},
        {"delete of a deleted row", true, "DELETE FROM OBRIX_FIS.HIST WHERE ID = 1", exclui, 0,
         "2|dois|2\n3|Três|"},
        {"two rows summed", true, "",
         [](Query& q) {
             q.first();
             q.fieldByName("VALOR").setAsString("9");
             q.post();
             q.next();
             q.deleteRecord();
         },
         2, "1|um|9\n3|Três|"},
        {"change written at once", false, "", altera, 1, "1|UM|1,5\n2|dois|2\n3|Três|"},
        {"change of a deleted row written at once", false, "DELETE FROM OBRIX_FIS.HIST WHERE ID = 1", altera,
         0, "2|dois|2\n3|Três|"},
        {"delete written at once", false, "", exclui, 1, "2|dois|2\n3|Três|"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        c->execute("DELETE FROM OBRIX_FIS.HIST");
        c->executeScript("INSERT INTO OBRIX_FIS.HIST VALUES (1, 'um', 1.5, NULL);\n"
                         "INSERT INTO OBRIX_FIS.HIST VALUES (2, 'dois', 2, NULL);\n"
                         "INSERT INTO OBRIX_FIS.HIST VALUES (3, 'Três', NULL, NULL);\n");
        Query q;
        UpdateSql u;
        editable(q, u, caso.cached);
        // The old values are part of the key of a change, as an editor that must not overwrite
        // another session's change writes it.
        u.modifySql().setText("UPDATE OBRIX_FIS.HIST SET DESCRICAO = :DESCRICAO, VALOR = :VALOR WHERE ID = "
                              ":OLD_ID AND DESCRICAO = :OLD_DESCRICAO");
        if (*caso.antes) c->execute(caso.antes);
        caso.escreve(q);
        if (caso.cached) {
            c->startTransaction();
            q.applyUpdates();
            c->commit();
            q.commitUpdates();
        }
        EXPECT_EQ(q.rowsAffected(), caso.linhas);
        EXPECT_EQ(table(), caso.tabela);
    }
}

} // namespace

using dbtest::statementsOn;

TEST_F(QueryTest, ReopenedQueryKeepsItsStatementUntilTheTextOrTheSchemaChanges) {
    Query q(*c);
    q.setSql("SELECT * FROM OBRIX_FIS.HIST WHERE ID >= :id ORDER BY ID");
    q.paramByName("id").setAsInteger(2);
    q.open();
    Field* descricao = &q.fieldByName("DESCRICAO");
    const int kept = statementsOn(*c);
    const std::pair<int, std::string> cases[] = {
        {1, "1|um;2|dois;3|Três"}, {3, "3|Três"}, {9, ""}, {2, "2|dois;3|Três"}};
    for (const auto& [id, expected] : cases) {
        q.close();
        EXPECT_EQ(statementsOn(*c), kept) << "closing keeps the statement";
        q.paramByName("id").setAsInteger(id);
        q.open();
        std::string got;
        for (; !q.eof(); q.next())
            got += (got.empty() ? "" : ";") + q.fieldByName("ID").asString() + "|" + descricao->asString();
        EXPECT_EQ(got, expected) << "id >= " << id;
        EXPECT_EQ(&q.fieldByName("DESCRICAO"), descricao) << "the fields stay";
    }
    EXPECT_EQ(statementsOn(*c), kept);

    // A new column: the statement is prepared again and SELECT * shows it.
    q.close();
    c->execute("ALTER TABLE OBRIX_FIS.HIST ADD (OBS VARCHAR2(10))");
    c->execute("UPDATE OBRIX_FIS.HIST SET OBS = 'x' || ID");
    q.open();
    ASSERT_NE(q.findField("OBS"), nullptr);
    EXPECT_EQ(q.fieldByName("OBS").asString(), "x2");

    // New text: the old statement goes.
    q.close();
    q.setSql("SELECT COUNT(*) N FROM OBRIX_FIS.HIST WHERE ID >= :id");
    q.open();
    EXPECT_EQ(q.fieldByName("N").asString(), "2");
    q.close();
    q.unprepare();
    EXPECT_EQ(statementsOn(*c), kept - 1);
}

TEST_F(QueryTest, AClosedQueryOutlivesItsConnection) {
    Query q(*c);
    q.setSql("SELECT ID FROM OBRIX_FIS.HIST");
    q.open();
    q.close(); // the statement is kept
    c.reset(); // the connection goes first: the statement goes with it
    EXPECT_THROW(q.open(), platform::Error);
}

TEST_F(QueryTest, IntegerReadsAndWritesAreCheckedNeverRoundedOrWrapped) {
    c->execute("CREATE TABLE OBRIX_FIS.CODIGOS (ID NUMBER(10) PRIMARY KEY, COD NUMBER(30), TXT VARCHAR2(30), "
               "V NUMBER)");
    c->execute("INSERT INTO OBRIX_FIS.CODIGOS VALUES (1, 99999999999999999999, '1,9', 1e30)");
    c->execute("INSERT INTO OBRIX_FIS.CODIGOS VALUES (2, 7, ' 15 ', 2.5)");
    Query q(*c);
    q.setSql("SELECT ID, COD, TXT, V FROM OBRIX_FIS.CODIGOS ORDER BY ID");
    q.open();
    EXPECT_THROW(q.fieldByName("COD").asInt64(), platform::Error); // beyond 64 bits
    EXPECT_THROW(q.fieldByName("TXT").asInt64(), platform::Error); // "1,9" is no integer
    EXPECT_THROW(q.fieldByName("V").asInt64(), platform::Error);
    EXPECT_THROW(q.fieldByName("COD").asInteger(), platform::Error);
    q.next();
    EXPECT_EQ(q.fieldByName("COD").asInt64(), 7);
    EXPECT_EQ(q.fieldByName("TXT").asInt64(), 15);
    EXPECT_EQ(q.fieldByName("V").asInt64(), 3); // a number rounds half away from zero, as Oracle's does

    // Typed into an integer field: refused, the field keeps its value.
    UpdateSql u;
    u.modifySql().setText("UPDATE OBRIX_FIS.CODIGOS SET COD = :COD WHERE ID = :OLD_ID");
    q.close();
    q.setUpdateObject(&u);
    q.open();
    q.edit();
    for (const char* typed : {"1,9", "99999999999999999999", "abc"}) {
        SCOPED_TRACE(typed);
        EXPECT_THROW(q.fieldByName("ID").setAsString(typed), platform::Error);
    }
    EXPECT_EQ(q.fieldByName("ID").asInt64(), 1);
    q.fieldByName("ID").setAsString("12,0");
    EXPECT_EQ(q.fieldByName("ID").asInt64(), 12);
    q.cancel();
}
