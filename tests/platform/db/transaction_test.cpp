// The transaction guard and the copying of parameters between queries.
#include <gtest/gtest.h>

#include "platform/db/db.h"
#include "tests/platform/db/helpers.h"

using namespace platform::db;

namespace {

std::unique_ptr<Connection> withTable() {
    auto c = dbtest::memory();
    c->execute("CREATE TABLE OBRIX.T (ID NUMBER(9) PRIMARY KEY, NOME VARCHAR2(20))");
    return c;
}

std::string countOf(Connection& c) {
    return c.selectValue("SELECT COUNT(*) FROM OBRIX.T").asString();
}

} // namespace

TEST(Transaction, CommitKeepsAndLeavingTheScopeRollsBack) {
    auto c = withTable();
    {
        Transaction tx(*c);
        EXPECT_TRUE(tx.active());
        EXPECT_TRUE(c->inTransaction());
        c->execute("INSERT INTO OBRIX.T (ID) VALUES (1)");
        tx.commit();
        EXPECT_FALSE(tx.active());
        tx.commit(); // nothing left to do
    }
    EXPECT_FALSE(c->inTransaction());
    try {
        Transaction tx(*c);
        c->execute("INSERT INTO OBRIX.T (ID) VALUES (2)");
        c->execute("INSERT INTO OBRIX.T (ID) VALUES (1)"); // ORA-00001
        tx.commit();
        FAIL() << "the duplicate key should have raised";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), ora::UniqueViolated);
    }
    EXPECT_FALSE(c->inTransaction());
    EXPECT_EQ(countOf(*c), "1");
}

// A commit refused on demand (a database that cannot write its file): the guard raises the
// error, nothing of the transaction stays, and the commits after the refused ones go through.
TEST(Transaction, ACommitRefusedOnDemandCommitsNothing) {
    auto c = withTable();
    c->failCommits(1115, "IO error reading or writing the database file (database or disk is full)", 1);
    c->commit(); // outside a transaction: nothing to refuse
    try {
        Transaction tx(*c);
        c->execute("INSERT INTO OBRIX.T (ID) VALUES (1)");
        tx.commit();
        FAIL() << "the commit should have been refused";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.oraCode(), "ORA-01115");
        EXPECT_NE(std::string(e.what()).find("disk is full"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(c->inTransaction());
    EXPECT_EQ(countOf(*c), "0");
    Transaction tx(*c);
    c->execute("INSERT INTO OBRIX.T (ID) VALUES (2)");
    tx.commit();
    EXPECT_EQ(countOf(*c), "1");
}

TEST(Transaction, RefusesToStartInsideAnOpenTransactionAndLeavesItOpen) {
    auto c = withTable();
    c->startTransaction();
    c->execute("INSERT INTO OBRIX.T (ID) VALUES (1)");
    EXPECT_THROW(Transaction{*c}, platform::Error);
    EXPECT_TRUE(c->inTransaction()); // the caller's transaction is untouched
    c->commit();
    EXPECT_EQ(countOf(*c), "1");
}

TEST(Transaction, MovedGuardOwnsTheTransactionOnce) {
    auto c = withTable();
    {
        Transaction a(*c);
        c->execute("INSERT INTO OBRIX.T (ID) VALUES (1)");
        Transaction b(std::move(a));
        EXPECT_FALSE(a.active());
        EXPECT_TRUE(b.active());
        b.commit();
    } // a's destructor must not roll anything back
    EXPECT_EQ(countOf(*c), "1");
    {
        Transaction a(*c);
        c->execute("INSERT INTO OBRIX.T (ID) VALUES (2)");
        Transaction b = std::move(a);
    } // b rolls back
    EXPECT_EQ(countOf(*c), "1");
    EXPECT_FALSE(c->inTransaction());
}

TEST(Transaction, ACommitInsideABlockEndsItForTheGuard) {
    auto c = withTable();
    {
        Transaction tx(*c);
        c->execute("BEGIN INSERT INTO OBRIX.T (ID) VALUES (1); COMMIT; END;");
        c->execute("INSERT INTO OBRIX.T (ID) VALUES (2)"); // autocommits: nothing is open any more
    }
    EXPECT_EQ(countOf(*c), "2");
}

TEST(AssignParams, CopiesValueTypeAndDirectionByNameOnly) {
    Params source;
    source.add("CODIGO").setAsInteger(7);
    source.add("data").setAsDateTime(platform::DateTime::fromCivil(2024, 1, 31));
    source.add("OUTRO").setAsString("x");               // the target has no such parameter
    source.add("TIPADO").setDataType(FieldType::Float); // never assigned: only its type travels

    auto c = withTable();
    Query q(*c);
    q.sql().setText("SELECT :codigo A, :DATA B, :tipado C, :livre D FROM DUAL");
    q.paramByName("livre").setAsString("fica");
    q.paramByName("tipado").setValue(3);
    assignParams(q, source);

    EXPECT_EQ(q.paramByName("codigo").value().asInt64(), 7);
    EXPECT_EQ(q.paramByName("codigo").dataType(), FieldType::Integer);
    EXPECT_EQ(q.paramByName("data").dataType(), FieldType::DateTime);
    EXPECT_EQ(q.paramByName("tipado").dataType(), FieldType::Float);
    EXPECT_EQ(q.paramByName("tipado").value().asInt64(), 3);
    EXPECT_EQ(q.paramByName("livre").asString(), "fica");
    EXPECT_EQ(q.params().findParam("OUTRO"), nullptr);
    q.open();
    EXPECT_EQ(q.fields(0).asString(), "7");
    EXPECT_EQ(q.fields(3).asString(), "fica");
}

// The unit of work that runs alone or inside a caller's transaction.
TEST(TransactionScope, OwnTransactionOnlyWhenTheCallerHoldsNone) {
    auto c = withTable();
    struct Caso {
        const char* nome;
        bool chamadorAbre;
        bool escopoConfirma;
        bool chamadorConfirma;
        const char* linhas; // rows at the end: the caller's row 1, the scope's row 2
    };
    const Caso casos[] = {
        {"alone, committed", false, true, false, "2"},
        {"alone, error", false, false, false, ""},
        {"in the caller's, kept, caller commits", true, true, true, "1,2"},
        {"in the caller's, kept, caller rolls back", true, true, false, ""},
        // An error inside the caller's transaction undoes the scope's own work only; the
        // caller's transaction stays open and the caller decides.
        {"in the caller's, error, caller commits", true, false, true, "1"},
        {"in the caller's, error, caller rolls back", true, false, false, ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        c->execute("DELETE FROM OBRIX.T");
        if (k.chamadorAbre) {
            c->startTransaction();
            c->execute("INSERT INTO OBRIX.T (ID) VALUES (1)");
        }
        try {
            TransactionScope tx(*c);
            EXPECT_EQ(tx.own(), !k.chamadorAbre);
            EXPECT_TRUE(c->inTransaction());
            c->execute("INSERT INTO OBRIX.T (ID) VALUES (2)");
            if (!k.escopoConfirma) c->execute("INSERT INTO OBRIX.T (ID) VALUES (2)"); // ORA-00001
            tx.commit();
            tx.commit();                                   // nothing left to do
            EXPECT_EQ(c->inTransaction(), k.chamadorAbre); // the caller's stays open
        } catch (const DatabaseError& e) {
            EXPECT_FALSE(k.escopoConfirma) << e.what();
            EXPECT_EQ(c->inTransaction(), k.chamadorAbre);
        }
        if (k.chamadorAbre) {
            if (k.chamadorConfirma)
                c->commit();
            else
                c->rollback();
        }
        EXPECT_FALSE(c->inTransaction());
        std::string linhas;
        auto cur = c->openCursor("SELECT ID FROM OBRIX.T ORDER BY ID");
        while (cur.next())
            linhas += (linhas.empty() ? "" : ",") + cur.value(0).asString();
        EXPECT_EQ(linhas, k.linhas);
    }
}

TEST(TransactionScope, NestedScopesAndACommitInsideABlock) {
    auto c = withTable();
    {
        TransactionScope fora(*c);
        c->execute("INSERT INTO OBRIX.T (ID) VALUES (1)");
        try {
            TransactionScope dentro(*c);
            EXPECT_FALSE(dentro.own());
            c->execute("INSERT INTO OBRIX.T (ID) VALUES (2)");
            throw platform::Error("falha");
        } catch (const platform::Error&) {
        }
        {
            TransactionScope dentro(*c);
            c->execute("INSERT INTO OBRIX.T (ID) VALUES (3)");
            dentro.commit();
        }
        fora.commit();
    }
    EXPECT_EQ(c->selectValue("SELECT SUM(ID) FROM OBRIX.T").asString(), "4");
    // A COMMIT run inside the scope ends the caller's transaction: nothing left to undo.
    c->startTransaction();
    {
        TransactionScope tx(*c);
        c->execute("BEGIN INSERT INTO OBRIX.T (ID) VALUES (5); COMMIT; END;");
    }
    EXPECT_FALSE(c->inTransaction());
    EXPECT_EQ(c->selectValue("SELECT SUM(ID) FROM OBRIX.T").asString(), "9");
}
