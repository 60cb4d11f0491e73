// Statement reuse (Connection::setStatementReuse): a session that keeps the compiled statements of
// execute() does what a session that compiles each one does, through values, errors, rollbacks
// and changes of the catalog, and keeps nothing once reuse is off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "helpers.h"

using namespace platform::db;
using dbtest::rows;
using dbtest::statementsOn;

namespace {

struct Passo {
    const char* sql;
    std::vector<std::pair<const char*, Variant>> valores;
};

const char* const kInsere =
    "INSERT INTO OBRIX_FIS.LANCAMENTO (ID, CONTA, VALOR) VALUES (:id, :conta, :valor)";
const char* const kDobra = "UPDATE OBRIX_FIS.LANCAMENTO SET VALOR = VALOR * 2 WHERE CONTA = :conta";
const char* const kCopia = "INSERT INTO OBRIX_FIS.COPIA SELECT * FROM OBRIX_FIS.LANCAMENTO WHERE ID = :id";

// Each text runs several times with other values; between the runs the catalog changes under it
// (a column added, a table made again with other columns), a run fails and a transaction rolls back.
const std::vector<Passo> kRoteiro = {
    {"CREATE TABLE OBRIX_FIS.LANCAMENTO (ID NUMBER(10) PRIMARY KEY, CONTA VARCHAR2(10), VALOR NUMBER(15,2))",
     {}},
    {"CREATE TABLE OBRIX_FIS.COPIA (ID NUMBER(10), CONTA VARCHAR2(10), VALOR NUMBER(15,2))", {}},
    {kInsere, {{"id", Variant(1)}, {"conta", Variant("A")}, {"valor", Variant(10.25)}}},
    {kInsere, {{"id", Variant(2)}, {"conta", Variant("B")}, {"valor", Variant(3)}}},
    {kInsere, {{"id", Variant(3)}, {"conta", Variant("A")}}}, // VALOR null: nothing left bound from before
    {kInsere, {{"id", Variant(1)}, {"conta", Variant("C")}, {"valor", Variant(1)}}}, // duplicate key
    {kInsere, {{"id", Variant(4)}, {"conta", Variant("C")}, {"valor", Variant(7.5)}}},
    {kDobra, {{"conta", Variant("A")}}},
    {kDobra, {{"conta", Variant("Z")}}},
    {kCopia, {{"id", Variant(1)}}},
    {"START", {}},
    {kInsere, {{"id", Variant(5)}, {"conta", Variant("D")}, {"valor", Variant(99)}}},
    {kDobra, {{"conta", Variant("C")}}},
    {"ROLLBACK", {}},
    {kDobra, {{"conta", Variant("B")}}},
    {"ALTER TABLE OBRIX_FIS.LANCAMENTO ADD (OBS VARCHAR2(10) DEFAULT 'novo')", {}},
    {"ALTER TABLE OBRIX_FIS.COPIA ADD (OBS VARCHAR2(10))", {}},
    {kInsere, {{"id", Variant(6)}, {"conta", Variant("E")}, {"valor", Variant(2)}}},
    {kCopia, {{"id", Variant(6)}}}, // SELECT * reads the new column
    {"DROP TABLE OBRIX_FIS.COPIA", {}},
    {kCopia, {{"id", Variant(2)}}}, // no table: an error, not a statement of the old table
    {"CREATE TABLE OBRIX_FIS.COPIA (ID NUMBER(10), CONTA VARCHAR2(10), VALOR NUMBER(15,2), OBS VARCHAR2(10))",
     {}},
    {kCopia, {{"id", Variant(2)}}},
};

// What each step gave (rows changed or the error) and the tables at the end.
std::vector<std::string> roda(bool reuso) {
    auto c = dbtest::memory();
    c->setStatementReuse(reuso);
    std::vector<std::string> out;
    for (const auto& passo : kRoteiro) {
        const std::string sql = passo.sql;
        try {
            if (sql == "START") {
                c->startTransaction();
                out.push_back("start");
                continue;
            }
            if (sql == "ROLLBACK") {
                c->rollback();
                out.push_back("rollback");
                continue;
            }
            Params p;
            for (const auto& [nome, valor] : passo.valores)
                p.set(nome, valor);
            out.push_back(std::to_string(c->execute(sql, p)));
        } catch (const DatabaseError& e) {
            out.push_back(std::string("error ") + e.what());
        }
    }
    out.push_back(rows(*c, "SELECT ID, CONTA, VALOR, OBS FROM OBRIX_FIS.LANCAMENTO ORDER BY ID"));
    out.push_back(rows(*c, "SELECT ID, CONTA, VALOR, OBS FROM OBRIX_FIS.COPIA ORDER BY ID"));
    return out;
}

} // namespace

TEST(StatementReuse, ASessionThatKeepsItsStatementsDoesWhatOneThatCompilesEachDoes) {
    const auto compilando = roda(false);
    const auto reusando = roda(true);
    ASSERT_EQ(reusando.size(), compilando.size());
    for (std::size_t i = 0; i < reusando.size(); ++i)
        EXPECT_EQ(reusando[i], compilando[i]) << "step " << i;
    // The outcome itself, counted by hand from the steps above.
    EXPECT_EQ(reusando[2], "1");
    EXPECT_EQ(reusando[5].rfind("error ORA-00001", 0), 0u) << reusando[5];
    EXPECT_EQ(reusando[7], "2");
    EXPECT_EQ(reusando[8], "0");
    EXPECT_EQ(reusando[20].rfind("error ", 0), 0u) << reusando[20];
    EXPECT_EQ(reusando[reusando.size() - 2],
              "1|A|20,5|novo\n2|B|6|novo\n3|A||novo\n4|C|7,5|novo\n6|E|2|novo");
    EXPECT_EQ(reusando.back(), "2|B|6|novo");
}

TEST(StatementReuse, KeptStatementsGoWhenReuseGoesOffOrTheCatalogChanges) {
    auto c = dbtest::memory();
    c->execute("CREATE TABLE OBRIX_FIS.T (ID NUMBER(10))");
    const int antes = statementsOn(*c);
    EXPECT_FALSE(c->statementReuse());
    c->execute("INSERT INTO OBRIX_FIS.T (ID) VALUES (1)");
    EXPECT_EQ(statementsOn(*c), antes) << "off: nothing kept";

    c->setStatementReuse(true);
    Params p;
    for (int id = 2; id <= 4; ++id) {
        p.set("id", id);
        c->execute("INSERT INTO OBRIX_FIS.T (ID) VALUES (:id)", p);
    }
    c->execute("DELETE FROM OBRIX_FIS.T WHERE ID = 4");
    EXPECT_EQ(statementsOn(*c), antes + 2) << "one statement a text";
    EXPECT_EQ(rows(*c, "SELECT COUNT(*), SUM(ID) FROM OBRIX_FIS.T"), "3|6");

    c->execute("CREATE TABLE OBRIX_FIS.U (ID NUMBER(10))");
    EXPECT_EQ(statementsOn(*c), antes) << "a change of the catalog empties what was kept";
    c->execute("INSERT INTO OBRIX_FIS.U (ID) VALUES (1)");
    EXPECT_EQ(statementsOn(*c), antes + 1);
    c->setStatementReuse(false);
    EXPECT_EQ(statementsOn(*c), antes) << "reuse off finalizes what was kept";
}
