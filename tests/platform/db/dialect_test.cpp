// The ERP database's SQL on SQLite: one row per rule and function case.
#include <gtest/gtest.h>

#include <filesystem>

#include "helpers.h"

using namespace platform::db;
using dbtest::rows;

namespace {

// Runs Oracle-style SQL through the platform's database layer on SQLite and checks rendered rows,
// translated text, error codes and messages against what Oracle would give. Each test gets its own
// connection and a small company table, and most tests walk a table of statements, comparing the
// text from rows() with an expected string. Some cases also call translate(), tokenize(),
// parameterNames() or splitScript() directly, to check the steps that come before execution.
// Expected values lean on the seeded rows: their NULLs, leading zeros, mixed case and accents are
// what set the rules apart. Tests that create tables or write rows don't clean up, because the
// connection is not shared between tests.
class Dialect : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for every TEST_F and calls this before the body, so a
    // table created in one test can't collide with one of the same name in another.
    void SetUp() override {
        c = dbtest::memory();
        // Changing a seeded value breaks expectations far away. Company 2 has NULL in CGC and
        // CAPITAL for the null rules, and company 15 has the code '015', which equals 15 as a
        // number but not as text. The codes 1, 2 and 15 average to 6, and the two amounts add up
        // to 1234.5 + 10 = 1244.5. The last INSERT names its table and column in lower case, so
        // seeding already depends on names matching regardless of case.
        c->executeScript(R"(
CREATE TABLE OBRIX_FIS.EMPRESA (
  CODIGO_EMPRESA NUMBER(10) NOT NULL,
  RAZAO_SOCIAL VARCHAR2(40),
  CGC VARCHAR2(14),
  DATA_ABERTURA DATE,
  CAPITAL NUMBER(15,2),
  CONSTRAINT PK_EMPRESA PRIMARY KEY (CODIGO_EMPRESA));
INSERT INTO OBRIX_FIS.EMPRESA VALUES (1, 'Ação Comércio', '00123456000191', DATE '2024-12-01', 1234.5);
INSERT INTO OBRIX_FIS.EMPRESA VALUES (2, 'beta', NULL, DATE '2024-01-31', NULL);
INSERT INTO OBRIX_FIS.EMPRESA VALUES (15, 'Quinze', '015', DATE '2024-03-15', 10);
CREATE TABLE OBRIX.CONFIG_OBRIX (ATIVA_LOG_AUDITORIA NUMBER(1));
INSERT INTO obrix.config_obrix (ativa_log_auditoria) VALUES (0);
)");
    }
    // Owned by the fixture and released with it; helpers and translate() borrow it as *c.
    std::unique_ptr<Connection> c;
};

// A statement and the text rows() must return for it. Both pointers refer to string literals, so a
// table of these needs no ownership. The decimal-total test further down uses the same type.
struct Case {
    const char* sql;
    // Columns are joined by '|' and rows by a line feed, NULL is written as nothing, numbers have
    // a decimal comma and dates are day first. So "3||1" reads as 3, NULL, 1. An empty string fits
    // both a query without rows, as in the MINUS case, and a single NULL value, as in a SUM over
    // no rows.
    const char* expected;
};

// One row per rule and function.
const Case kConformance[] = {
    // null-safe concatenation with Oracle precedence
    {"SELECT 'a' || NULL FROM DUAL", "a"},
    {"SELECT NVL(NULL || NULL, 'nulo') FROM DUAL", "nulo"},
    {"SELECT 1 || 2 + 3 FROM DUAL", "15"},
    {"SELECT 'x' || 2 * 3 FROM DUAL", "x6"},
    {"SELECT 'v=' || 1.5 FROM DUAL", "v=1,5"},
    {"SELECT RAZAO_SOCIAL || ' - ' || DATA_ABERTURA FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1",
     "Ação Comércio - 01/12/2024"},
    // NUMBER division and arithmetic
    {"SELECT 5 / 2, 7 - 10 / 4, -6 / 4 FROM DUAL", "2,5|4,5|-1,5"},
    // empty string is NULL
    {"SELECT CASE WHEN '' IS NULL THEN 'sim' ELSE 'nao' END FROM DUAL", "sim"},
    {"SELECT NVL('', 'vazio'), NVL(TRIM('   '), 'branco') FROM DUAL", "vazio|branco"},
    {"SELECT COUNT(*) FROM OBRIX_FIS.EMPRESA WHERE CGC = ''", "0"},
    // null functions
    {"SELECT NVL2(NULL, 'a', 'b'), NVL2(1, 'a', 'b') FROM DUAL", "b|a"},
    {"SELECT DECODE(2, 1, 'um', 2, 'dois', 'outro'), DECODE(9, 1, 'um', 'outro'), DECODE(NULL, NULL, 'nulo', "
     "'x') FROM DUAL",
     "dois|outro|nulo"},
    {"SELECT COALESCE(NULL, NULL, 3), NULLIF(1, 1), NULLIF(1, 2) FROM DUAL", "3||1"},
    // TO_CHAR / TO_DATE / TO_NUMBER with the session's characters
    {"SELECT TO_CHAR(1234.5, 'FM9G999G990D00'), TO_CHAR(1234.5), TO_CHAR(7) FROM DUAL", "1.234,50|1234,5|7"},
    {"SELECT TO_CHAR(CODIGO_EMPRESA, 'FM09') FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1", "01"},
    {"SELECT TO_CHAR(DATA_ABERTURA, 'DDMMYYYY'), TO_CHAR(DATA_ABERTURA, 'MMYYYY') FROM OBRIX_FIS.EMPRESA "
     "WHERE CODIGO_EMPRESA = 1",
     "01122024|122024"},
    {"SELECT TO_CHAR(DATA_ABERTURA) FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1", "01/12/2024"},
    {"SELECT TO_DATE('15/03/2024', 'DD/MM/YYYY'), TO_DATE('15/03/2024 10:30', 'DD/MM/YYYY HH24:MI') FROM "
     "DUAL",
     "15/03/2024|15/03/2024 10:30:00"},
    {"SELECT TO_NUMBER('15,5'), TO_NUMBER('1.234,56', '9G999D99') FROM DUAL", "15,5|1234,56"},
    // TRUNC / ROUND on numbers and dates (half away from zero on the decimal value)
    {"SELECT TRUNC(15.79), TRUNC(15.79, 1), TRUNC(-15.79) FROM DUAL", "15|15,7|-15"},
    {"SELECT TRUNC(TO_DATE('15/03/2024 10:30', 'DD/MM/YYYY HH24:MI')), TRUNC(DATE '2024-03-15', 'MM') FROM "
     "DUAL",
     "15/03/2024|01/03/2024"},
    {"SELECT ROUND(2.675, 2), ROUND(-2.5), ROUND(1.005, 2), ROUND(1234.5678, -2) FROM DUAL",
     "2,68|-3|1,01|1200"},
    // text functions
    {"SELECT LPAD('7', 3, '0'), RPAD('ab', 4, '*'), LPAD('abcdef', 3), LPAD(5, 3, '0') FROM DUAL",
     "007|ab**|abc|005"},
    // LPAD / RPAD count the text as a file holds it: composed, without zero-width characters and
    // the byte order mark, so a padded field keeps its width in the file
    {"SELECT RPAD('Jose\xCC\x81', 6, '.'), LPAD('\xE2\x80\x8B"
     "ab\xEF\xBB\xBF', 4, '0'), RPAD('Conceic\xCC\xA7"
     "a\xCC\x83o', 7) FROM DUAL",
     "Jos\xC3\xA9..|00ab|Concei\xC3\xA7"},
    {"SELECT SUBSTR('abcdef', 2, 3), SUBSTR('abcdef', -2), SUBSTR('ação', 2, 2), SUBSTR('abc', 0, 1) FROM "
     "DUAL",
     "bcd|ef|çã|a"},
    // the same rules on plain ASCII text, on accented text, and on ASCII text with an accented
    // fill or set (each character one place)
    {"SELECT LPAD('ab', 5, 'xy'), RPAD('ab', 5, 'xy'), LPAD('ab', 4, 'é'), LPAD('ção', 5, '*'), "
     "RPAD('ab', 0), LPAD('abc', 2.9, '0'), RPAD(12, 4, 'x') FROM DUAL",
     "xyxab|abxyx|ééab|**ção||ab|12xx"},
    {"SELECT SUBSTR('abc', 4), SUBSTR('abc', -5), SUBSTR('abcdef', -3, 2), SUBSTR('abc', 2, 0), "
     "SUBSTR('abcdef', 2.7, 2.9), SUBSTR(12345, 2, 3), SUBSTR('çãoé', -2) FROM DUAL",
     "||de||bc|234|oé"},
    {"SELECT TRIM('   '), LTRIM('xyxaxy', 'xy'), RTRIM('xyxaxy', 'yx'), TRIM(' ação '), LTRIM('éa', 'é'), "
     "RTRIM('a\tb\t ', ' \t'), TRIM(120) FROM DUAL",
     "|axy|xyxa|ação|a|a\tb|120"},
    {"SELECT INSTR('abcabc', 'b', 1, 2), INSTR('abc', 'z'), INSTR('abcabc', 'c', -1) FROM DUAL", "5|0|6"},
    {"SELECT LENGTH('ação'), LENGTH(''), LENGTH(12.5) FROM DUAL", "4||4"},
    {"SELECT REPLACE('a.b.c', '.'), REPLACE('aXb', 'X', 'YY'), TRANSLATE('abc', 'ab', 'x') FROM DUAL",
     "abc|aYYb|xc"},
    {"SELECT TRIM('  a  '), LTRIM('xxa', 'x'), RTRIM('a  '), LTRIM('  b') FROM DUAL", "a|a|a|b"},
    // Texts longer than a word: read eight bytes at a time, an accent past the first word.
    {"SELECT TRIM('  abcdefghij ação  '), LTRIM('xxxxxxxxxxa', 'x'), RTRIM('abcdefghijyxyx', 'xy'), "
     "TRIM('           ') FROM DUAL",
     "abcdefghij ação|a|abcdefghij|"},
    {"SELECT UPPER('ação é'), LOWER('ÇÃO ÉS'), INITCAP('joão da silva') FROM DUAL",
     "AÇÃO É|ção és|João Da Silva"},
    // date functions and arithmetic
    {"SELECT LAST_DAY(DATE '2024-02-10'), ADD_MONTHS(DATE '2024-01-31', 1), ADD_MONTHS(DATE '2024-03-15', "
     "-3) FROM DUAL",
     "29/02/2024|29/02/2024|15/12/2023"},
    {"SELECT MONTHS_BETWEEN(DATE '2024-03-31', DATE '2024-01-31') FROM DUAL", "2"},
    {"SELECT DATA_ABERTURA + 1, DATE '2024-12-10' - DATA_ABERTURA FROM OBRIX_FIS.EMPRESA WHERE "
     "CODIGO_EMPRESA = 1",
     "02/12/2024|9"},
    {"SELECT CODIGO_EMPRESA FROM OBRIX_FIS.EMPRESA WHERE DATA_ABERTURA BETWEEN DATE '2024-01-01' AND DATE "
     "'2024-06-30' ORDER BY 1",
     "2\n15"},
    {"SELECT EXTRACT(YEAR FROM DATE '2024-12-01'), EXTRACT(MONTH FROM DATE '2024-12-01') FROM DUAL",
     "2024|12"},
    // numeric functions
    {"SELECT GREATEST(1, 3, 2), LEAST('b', 'a'), GREATEST(1, NULL) FROM DUAL", "3|a|"},
    {"SELECT MOD(10, 3), MOD(-10, 3), MOD(5, 0), MOD(7.5, 2) FROM DUAL", "1|-1|5|1,5"},
    {"SELECT ABS(-2.5), SIGN(-3), SIGN(0), FLOOR(2.7), CEIL(2.1), FLOOR(-2.5) FROM DUAL", "2,5|-1|0|2|3|-3"},
    // aggregates
    {"SELECT COUNT(*), SUM(CAPITAL), MIN(RAZAO_SOCIAL), MAX(CODIGO_EMPRESA), AVG(CODIGO_EMPRESA), "
     "COUNT(CAPITAL) FROM OBRIX_FIS.EMPRESA",
     "3|1244,5|Ação Comércio|15|6|2"},
    // CAST to an Oracle type with its size
    {"SELECT NVL(CAST(NULL AS VARCHAR2(1)), 'x'), CAST('12' AS NUMBER(5)) + 1 FROM DUAL", "x|13"},
    // LISTAGG: ordered as the ORDER BY says, NULL values left out, NULL keys last ascending and
    // first descending unless told, no value at all gives NULL
    {"SELECT LISTAGG(RAZAO_SOCIAL, ', ') WITHIN GROUP (ORDER BY CODIGO_EMPRESA DESC) FROM OBRIX_FIS.EMPRESA",
     "Quinze, beta, Ação Comércio"},
    {"SELECT LISTAGG(CODIGO_EMPRESA, ';') WITHIN GROUP (ORDER BY CAPITAL) FROM OBRIX_FIS.EMPRESA", "15;1;2"},
    {"SELECT LISTAGG(CODIGO_EMPRESA, ';') WITHIN GROUP (ORDER BY CAPITAL DESC) FROM OBRIX_FIS.EMPRESA",
     "2;1;15"},
    {"SELECT LISTAGG(CODIGO_EMPRESA, ';') WITHIN GROUP (ORDER BY CAPITAL NULLS FIRST) FROM OBRIX_FIS.EMPRESA",
     "2;15;1"},
    {"SELECT LISTAGG(CGC, '-') WITHIN GROUP (ORDER BY CODIGO_EMPRESA) FROM OBRIX_FIS.EMPRESA",
     "00123456000191-015"},
    {"SELECT LISTAGG(CAPITAL) WITHIN GROUP (ORDER BY CGC, CODIGO_EMPRESA) FROM OBRIX_FIS.EMPRESA",
     "1234,510"},
    {"SELECT LISTAGG(DISTINCT MOD(CODIGO_EMPRESA, 2), ',') WITHIN GROUP (ORDER BY 1) FROM OBRIX_FIS.EMPRESA",
     "1,0"},
    {"SELECT NVL(LISTAGG(CGC, ',') WITHIN GROUP (ORDER BY CGC), 'nada') FROM OBRIX_FIS.EMPRESA WHERE CGC IS "
     "NULL",
     "nada"},
    {"SELECT CODIGO_EMPRESA, LISTAGG(RAZAO_SOCIAL, '/') WITHIN GROUP (ORDER BY RAZAO_SOCIAL) FROM "
     "OBRIX_FIS.EMPRESA "
     "GROUP BY CODIGO_EMPRESA HAVING CODIGO_EMPRESA < 3 ORDER BY 1",
     "1|Ação Comércio\n2|beta"},
    // comparison: NUMBER numerically, codes with leading zeros stay text, LIKE case-sensitive
    {"SELECT CGC FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = '15'", "015"},
    {"SELECT RAZAO_SOCIAL FROM OBRIX_FIS.EMPRESA WHERE CAPITAL = '1234,5'", "Ação Comércio"},
    {"SELECT COUNT(*) FROM OBRIX_FIS.EMPRESA WHERE CGC = '15'", "0"},
    {"SELECT COUNT(*) FROM OBRIX_FIS.EMPRESA WHERE RAZAO_SOCIAL LIKE 'a%'", "0"},
    {"SELECT COUNT(*) FROM OBRIX_FIS.EMPRESA WHERE RAZAO_SOCIAL LIKE 'A%' OR RAZAO_SOCIAL LIKE 'b_ta'", "2"},
    {"SELECT COUNT(*) FROM OBRIX_FIS.EMPRESA WHERE CAPITAL LIKE '1234,%'", "1"},
    {"SELECT CODIGO_EMPRESA FROM OBRIX_FIS.EMPRESA WHERE DATA_ABERTURA = '15/03/2024'", "15"},
    {"SELECT CODIGO_EMPRESA FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA IN ('1', '15') ORDER BY 1", "1\n15"},
    // Oracle sorts NULL last ascending, first descending
    {"SELECT CODIGO_EMPRESA FROM OBRIX_FIS.EMPRESA ORDER BY CAPITAL", "15\n1\n2"},
    {"SELECT CODIGO_EMPRESA FROM OBRIX_FIS.EMPRESA ORDER BY CAPITAL DESC", "2\n1\n15"},
    // session, DUAL, schemas, set operators
    {"SELECT USER FROM DUAL", "OBRIX"},
    {"SELECT user AS USER_NAME FROM dual", "OBRIX"},
    {"SELECT COUNT(*) FROM DUAL WHERE TRUNC(SYSDATE) <= SYSDATE", "1"},
    {"SELECT ativa_log_auditoria FROM obrix.config_obrix", "0"},
    {"SELECT OBRIX.CONFIG_OBRIX.ATIVA_LOG_AUDITORIA FROM OBRIX.CONFIG_OBRIX", "0"},
    {"SELECT 1 FROM DUAL MINUS SELECT 1 FROM DUAL", ""},
    {"SELECT X FROM (SELECT 1 X FROM DUAL UNION ALL SELECT 2 FROM DUAL) ORDER BY X DESC", "2\n1"},
    // literals holding what looks like SQL
    {"SELECT 'a--b', 'c/*d*/', ':x', 'e||f', 'it''s' FROM DUAL", "a--b|c/*d*/|:x|e||f|it's"},
};

// The statements are all queries, so they can share one connection and their order has no effect
// on the results.
TEST_F(Dialect, ConformanceTable) {
    for (const Case& k : kConformance) {
        // Adds the SQL to any failure reported in this iteration; without it, a mismatch would
        // show just the two values and not which table row they came from.
        SCOPED_TRACE(k.sql);
        // The try sits inside the loop so that a statement that throws is recorded as one failure
        // and the remaining rows still run.
        try {
            // Two rows that are easy to misread: in 1 || 2 + 3 the operators have equal precedence
            // and go left to right, so '12' + 3 gives 15, while in 'x' || 2 * 3 the product comes
            // first and gives x6. ROUND(2.675, 2) must give 2,68 although the nearest double lies
            // just below 2.675, so rounding has to follow the decimal value.
            EXPECT_EQ(rows(*c, k.sql), k.expected);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// NVL of a NUMBER column and a number runs as the engine's COALESCE; every other NVL stays
// Oracle's (a text, a date, a bound value, NULL, an expression, the number first), with the same rows.
TEST_F(Dialect, NvlOfANumberColumnAndANumberIsTheEnginesCoalesce) {
    struct Row {
        const char* sql;
        // True when the translated SQL must use COALESCE with no NVL call left, false when NVL
        // must stay and COALESCE must not appear. It describes the whole statement, so a row with
        // two NVL calls needs both to be treated alike.
        bool engine;
        const char* expected;
    };
    // In company order CAPITAL is 1234.5, NULL and 10, so NVL(CAPITAL, 0) gives "1234,5\n0\n10"
    // and a fallback of 2000 becomes the maximum. The rows that keep NVL read company 2, whose
    // NULL amount makes the fallback show in the result when CAPITAL comes first.
    const Row table[] = {
        {"SELECT NVL(CAPITAL, 0) FROM OBRIX_FIS.EMPRESA ORDER BY CODIGO_EMPRESA", true, "1234,5\n0\n10"},
        {"SELECT SUM(NVL(E.CAPITAL, 0)), MAX(NVL(E.CAPITAL, 2000)) FROM OBRIX_FIS.EMPRESA E", true,
         "1244,5|2000"},
        {"SELECT NVL(CAPITAL, 1.5) * 2 FROM OBRIX_FIS.EMPRESA WHERE NVL(CAPITAL, 0) = 0", true, "3"},
        {"SELECT CODIGO_EMPRESA FROM OBRIX_FIS.EMPRESA WHERE NVL(CAPITAL, 0) = '10'", true, "15"},
        {"SELECT NVL(CGC, '0') FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2", false, "0"},
        {"SELECT NVL(RAZAO_SOCIAL, 0) FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2", false, "beta"},
        {"SELECT NVL(CAPITAL, '7') FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2", false, "7"},
        {"SELECT NVL(DATA_ABERTURA, DATE '2024-01-01') FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2",
         false, "31/01/2024"},
        {"SELECT NVL(NULL, 0), NVL(0, CAPITAL) FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2", false,
         "0|0"},
        {"SELECT NVL(CAPITAL + 1, 0) FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2", false, "0"},
        {"SELECT NVL(CAPITAL, :v) FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2", false, "4"},
        {"SELECT NVL(CAPITAL, CODIGO_EMPRESA) FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2", false, "2"},
    };
    // The same parameters go to every row although one statement alone names :v. There CAPITAL is
    // NULL, so the bound 4 is the expected result.
    Params p;
    p.set("v", 4);
    for (const Row& r : table) {
        SCOPED_TRACE(r.sql);
        // Gets the translated text without relying on the results, since both forms give the same
        // rows and a lost rewrite would otherwise go unnoticed.
        const std::string sql = translate(*c, r.sql).sql;
        // The comparison yields a bool that must equal the flag, so one line covers both
        // directions: no "NVL(" when the engine's function is expected, and at least one when it
        // isn't. The translated SQL is printed on failure.
        EXPECT_EQ(sql.find("NVL(") == std::string::npos, r.engine) << sql;
        EXPECT_EQ(sql.find("COALESCE(") != std::string::npos, r.engine) << sql;
        // Runs the original statement, not the translated text, so translation happens again on
        // the normal path and the values are checked as well as the form.
        EXPECT_EQ(rows(*c, r.sql, p), r.expected);
    }
}

// DECODE of a number against number literals, giving literals, NULL or numbers, runs as the engine's
// CASE; every other DECODE stays Oracle's (a text, NULL searched for, a text searched for, a text
// given, an expression, a date, a bound value), with the same rows.
TEST_F(Dialect, DecodeOfANumberAgainstNumbersIsTheEnginesCase) {
    struct Row {
        const char* sql;
        // True when the translation must contain a CASE and no DECODE call, false for the reverse.
        // As with NVL above, it covers the whole statement.
        bool engine;
        const char* expected;
    };
    // DECODE(CAPITAL, 10, NULL, 1234.5, 1) has no default. Company 1 matches 1234.5 and gives 1,
    // company 2 has a NULL amount that matches nothing, and company 15 matches 10 and gives NULL,
    // hence "1\n\n". In the COUNT case the literal 2.0 must match the code 2; the other companies
    // give NULL and are not counted, so the result is 1.
    const Row table[] = {
        {"SELECT DECODE(CODIGO_EMPRESA, 1, 'um', 2, 'dois', 'outro') FROM OBRIX_FIS.EMPRESA ORDER BY 1", true,
         "dois\noutro\num"},
        {"SELECT DECODE(NVL(CAPITAL, 0), 0, 0, CAPITAL) FROM OBRIX_FIS.EMPRESA ORDER BY CODIGO_EMPRESA", true,
         "1234,5\n0\n10"},
        {"SELECT DECODE(CAPITAL, 10, NULL, 1234.5, 1) FROM OBRIX_FIS.EMPRESA ORDER BY CODIGO_EMPRESA", true,
         "1\n\n"},
        {"SELECT SUM(DECODE(CODIGO_EMPRESA, 15, 1.5, 0)), COUNT(DECODE(CODIGO_EMPRESA, 2.0, 1)) FROM "
         "OBRIX_FIS.EMPRESA",
         true, "1,5|1"},
        {"SELECT DECODE(RAZAO_SOCIAL, 'beta', 1, 0) FROM OBRIX_FIS.EMPRESA ORDER BY CODIGO_EMPRESA", false,
         "0\n1\n0"},
        {"SELECT DECODE(CAPITAL, NULL, 'sem', 'com') FROM OBRIX_FIS.EMPRESA ORDER BY CODIGO_EMPRESA", false,
         "com\nsem\ncom"},
        {"SELECT DECODE(CODIGO_EMPRESA, '2', 'dois', 'outro') FROM OBRIX_FIS.EMPRESA ORDER BY CODIGO_EMPRESA",
         false, "outro\ndois\noutro"},
        {"SELECT DECODE(CODIGO_EMPRESA, 2, RAZAO_SOCIAL, 'x') FROM OBRIX_FIS.EMPRESA ORDER BY CODIGO_EMPRESA",
         false, "x\nbeta\nx"},
        {"SELECT DECODE(CODIGO_EMPRESA + 0, 2, 'dois') FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2",
         false, "dois"},
        {"SELECT DECODE(DATA_ABERTURA, DATE '2024-01-31', 1, 0) FROM OBRIX_FIS.EMPRESA ORDER BY "
         "CODIGO_EMPRESA",
         false, "0\n1\n0"},
        {"SELECT DECODE(CODIGO_EMPRESA, :v, 'v', 'outro') FROM OBRIX_FIS.EMPRESA ORDER BY CODIGO_EMPRESA",
         false, "outro\nv\noutro"},
    };
    Params p;
    // Equal to the code of company 2, so the row with :v gives 'v' for the middle company and
    // 'outro' for the other two.
    p.set("v", 2);
    for (const Row& r : table) {
        SCOPED_TRACE(r.sql);
        const std::string sql = translate(*c, r.sql).sql;
        // Uses the same two-way check as the NVL test: the call must be gone exactly when the flag
        // is set.
        EXPECT_EQ(sql.find("DECODE(") == std::string::npos, r.engine) << sql;
        // The trailing space belongs to the search text, so the translation has to write CASE
        // followed by a blank for this to match.
        EXPECT_EQ(sql.find("CASE ") != std::string::npos, r.engine) << sql;
        EXPECT_EQ(rows(*c, r.sql, p), r.expected);
    }
}

// A bound text takes the type of the column it is compared with, read with the session's
// characters: "1234,5" matches the amount 1234.5 and "31/01/2024" matches a DATE. A bound empty
// text counts as NULL, so CGC = :1 finds nothing while :p IS NULL holds for all three companies.
TEST_F(Dialect, TextBindComparedWithNumberOrDateColumnConverts) {
    struct Bind {
        const char* sql;
        // Holds text in most rows and a double in one, 15.0, which must match the integer code 15
        // just as the text "15" does.
        Variant value;
        const char* expected;
    };
    const Bind binds[] = {
        {"SELECT RAZAO_SOCIAL FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1", Variant("15"), "Quinze"},
        {"SELECT RAZAO_SOCIAL FROM OBRIX_FIS.EMPRESA E WHERE E.CAPITAL = :v", Variant("1234,5"),
         "Ação Comércio"},
        {"SELECT RAZAO_SOCIAL FROM OBRIX_FIS.EMPRESA WHERE DATA_ABERTURA = :d", Variant("31/01/2024"),
         "beta"},
        {"SELECT RAZAO_SOCIAL FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1", Variant(15.0), "Quinze"},
        {"SELECT RAZAO_SOCIAL FROM OBRIX_FIS.EMPRESA WHERE CGC = :1", Variant(""), ""},
        {"SELECT COUNT(*) FROM OBRIX_FIS.EMPRESA WHERE :p IS NULL", Variant(""), "3"},
    };
    for (const Bind& b : binds) {
        SCOPED_TRACE(b.sql);
        // A new set for each row, so a name bound for an earlier statement can't carry over into
        // this one.
        Params p;
        // Takes the names from the statement itself, which lets one loop serve :1, :v, :d and :p
        // without listing the name in the table.
        for (const auto& n : parameterNames(b.sql))
            p.set(n, b.value);
        EXPECT_EQ(rows(*c, b.sql, p), b.expected);
    }
    // Text that is no number must raise an error when compared with a NUMBER column. Treating it
    // as a plain mismatch would return no rows and hide the bad input.
    Params bad;
    bad.set("1", Variant("abc"));
    try {
        rows(*c, "SELECT 1 FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = :1", bad);
        // FAIL records the failure and returns from the test rather than throwing, so the handler
        // below does not see it.
        FAIL() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), ora::InvalidNumber);
    }
}

// Values are converted to the type of the column they are stored in, not kept in the type they
// were bound with. The test does arithmetic on the stored values, because a date or number left as
// text could look right when merely read back.
TEST_F(Dialect, InsertAndUpdateConvertTextToTheColumnType) {
    Params p;
    p.set("CHAVE", 7);
    // Day first: this is 2 December, so adding one day must give 03/12/2024. Read month first it
    // would be 12 February.
    p.set("DADOS", "02/12/2024");
    c->execute("CREATE GLOBAL TEMPORARY TABLE OBRIX.CLAUSULA_IN (CHAVE NUMBER(10), NUMERO NUMBER, DATA DATE, "
               "CARACTER VARCHAR2(100)) ON COMMIT PRESERVE ROWS");
    c->execute("INSERT INTO OBRIX.CLAUSULA_IN (CHAVE, DATA) VALUES (:CHAVE, :DADOS)", p);
    // Replaces this one value; CHAVE keeps its 7, so all three inserted rows share the key that
    // the later query and DELETE select on.
    p.set("DADOS", "15,25");
    c->execute("INSERT INTO OBRIX.CLAUSULA_IN (CHAVE, NUMERO) VALUES (:CHAVE, :DADOS)", p);
    // The opposite direction: a number going into a text column is written with the session's
    // decimal comma, so it reads back as 2,5.
    p.set("DADOS", 2.5);
    c->execute("INSERT INTO OBRIX.CLAUSULA_IN (CHAVE, CARACTER) VALUES (:CHAVE, :DADOS)", p);
    // NULL sorts last in ascending order, which fixes the row order. The row with NUMERO 15.25
    // comes first and doubles to 30,5; the other two have no NUMERO, and of those the one with a
    // date precedes the one without.
    EXPECT_EQ(rows(*c, "SELECT DATA + 1, NUMERO * 2, CARACTER FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 7 ORDER "
                       "BY NUMERO, DATA"),
              "|30,5|\n03/12/2024||\n||2,5");
    // Only the third row has CARACTER set, so this changes a single row. The literal '1,5' must be
    // stored as the number 1.5 for the next query to give 2,5.
    c->execute("UPDATE OBRIX.CLAUSULA_IN SET NUMERO = '1,5' WHERE CARACTER IS NOT NULL");
    EXPECT_EQ(rows(*c, "SELECT NUMERO + 1 FROM OBRIX.CLAUSULA_IN WHERE CARACTER IS NOT NULL"), "2,5");
    // DELETE without FROM, as the ERP writes it
    EXPECT_EQ(c->execute("DELETE OBRIX.CLAUSULA_IN WHERE CHAVE = 7"), 3);
}

// Comment marks, colons and bars inside literals must not be taken for syntax, and comments must
// come through translation unchanged. The ::q sits inside a comment, so it must not become a
// parameter.
TEST(Tokenizer, MarkersTagsAndLiteralsSurvive) {
    // TEST has no fixture, so the connection is made here; the statement reads DUAL and needs none
    // of the seeded tables.
    auto c = dbtest::memory();
    const std::string sql = "SELECT '--' A, '/*' B, ':x' C, '||' D /*PRG#0012*/ FROM DUAL -- fim\n"
                            "/* Clausula WHERE */\n"
                            "WHERE :p = 1 /*CRITERIO-A(I)*/ AND 1 = 1 /*CRITERIO-A(F)*/\n"
                            "/*CRITERIO-B(R) AND X = ::q CRITERIO-B(R)*/\n"
                            "/* Clausula ORDER BY */";
    // parameterNames() keeps the spelling of the statement, "p", whereas the translated statement
    // below lists the same bind as "P". Setting it as "p" must still reach it.
    EXPECT_EQ(parameterNames(sql), std::vector<std::string>{"p"});
    TranslatedStatement t = translate(*c, sql);
    // "-- fim" is searched for together with its line feed, because a line comment that lost its
    // line end would swallow the WHERE that follows.
    for (const char* kept : {"/*PRG#0012*/", "-- fim\n", "/* Clausula WHERE */", "/*CRITERIO-A(I)*/",
                             "/*CRITERIO-A(F)*/", "/*CRITERIO-B(R) AND X = ::q CRITERIO-B(R)*/",
                             "/* Clausula ORDER BY */", "'--'", "'/*'", "':x'", "'||'"})
        EXPECT_NE(t.sql.find(kept), std::string::npos) << kept;
    EXPECT_EQ(t.bindNames, std::vector<std::string>{"P"});
    Params p;
    p.set("p", 1);
    // The three bars at the end are one column separator followed by the value '||'. A literal
    // mistaken for an operator or a comment would change this text.
    EXPECT_EQ(rows(*c, sql, p), "--|/*|:x|||");

    // "::" outside comments is a literal colon; repeated names are one parameter
    EXPECT_EQ(parameterNames("SELECT :a, :A, :b, '::', :1 FROM DUAL WHERE x = ::y"),
              (std::vector<std::string>{"a", "b", "1"}));
    // unterminated literal and comment are errors, not guesses
    EXPECT_THROW(tokenize("SELECT 'abc FROM DUAL"), DatabaseError);
    EXPECT_THROW(tokenize("SELECT 1 /* FROM DUAL"), DatabaseError);
}

// A semicolon ends a statement only outside literals, comments and BEGIN ... END blocks, and a
// block ends at a line holding just a slash. The script has one of each, so splitting on every
// semicolon would give more than four parts.
TEST(Tokenizer, ScriptSplitting) {
    auto parts = splitScript("CREATE TABLE OBRIX.T (A NUMBER);\n"
                             "INSERT INTO OBRIX.T VALUES (';');  -- a ; in a comment\n"
                             "BEGIN\n  NULL;\n  NULL;\nEND;\n/\n"
                             "SELECT 1 FROM DUAL\n;\n");
    // ASSERT stops the test on a wrong count, since the lines below index the vector and would
    // read past its end if it were shorter.
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0], "CREATE TABLE OBRIX.T (A NUMBER)");
    EXPECT_EQ(parts[1], "INSERT INTO OBRIX.T VALUES (';')");
    // The comment that trails the INSERT comes after its semicolon, so it belongs to the next
    // part. The block keeps its inner semicolons and the one after END, while the slash is
    // dropped.
    EXPECT_EQ(parts[2], "-- a ; in a comment\nBEGIN\n  NULL;\n  NULL;\nEND;");
    // The semicolon stands on its own line here; neither it nor the line feed before it stays in
    // the part.
    EXPECT_EQ(parts[3], "SELECT 1 FROM DUAL");
}

// Constructs the translation doesn't support must raise an error naming them, before anything has
// been executed. Several blocks start with a valid DELETE of every company and have the refused
// part after it, so running a block piece by piece would empty the table before reaching the
// refusal.
TEST_F(Dialect, RefusedConstructsAreNamedAndNothingRuns) {
    // Each pair is a statement and the words its error message must contain, so that a failing
    // statement points to the construct to be rewritten.
    const std::pair<const char*, const char*> refused[] = {
        {"SELECT 1 FROM OBRIX_FIS.EMPRESA A, OBRIX_FIS.EMPRESA B WHERE A.CODIGO_EMPRESA = B.CODIGO_EMPRESA "
         "(+)",
         "(+)"},
        {"SELECT CODIGO_EMPRESA FROM OBRIX_FIS.EMPRESA CONNECT BY PRIOR CODIGO_EMPRESA = CAPITAL",
         "CONNECT BY"},
        {"SELECT CODIGO_EMPRESA FROM OBRIX_FIS.EMPRESA WHERE ROWNUM <= 1", "ROWNUM"},
        {"SELECT CODIGO_EMPRESA FROM OBRIX_FIS.EMPRESA FOR UPDATE", "FOR UPDATE"},
        {"MERGE INTO OBRIX_FIS.EMPRESA E USING DUAL ON (1 = 1) WHEN MATCHED THEN UPDATE SET CAPITAL = 1",
         "MERGE"},
        {"DELETE FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1 RETURNING CAPITAL INTO :x", "RETURNING"},
        {"BEGIN DELETE FROM OBRIX_FIS.EMPRESA; FOR I IN 1..2 LOOP NULL; END LOOP; END;", "FOR"},
        {"BEGIN DELETE FROM OBRIX_FIS.EMPRESA; IF 1 = 1 THEN NULL; END IF; END;", "IF"},
        {"DECLARE X NUMBER; BEGIN DELETE FROM OBRIX_FIS.EMPRESA; END;", "DECLARE"},
        {"BEGIN DELETE FROM OBRIX_FIS.EMPRESA; EXCEPTION WHEN NO_DATA_FOUND THEN NULL; END;",
         "exception handler"},
        // the engine's own SQL
        {"PRAGMA writable_schema = ON", "PRAGMA"},
        {"ATTACH DATABASE '/tmp/x.db' AS X", "ATTACH"},
        {"DETACH DATABASE OBRIX_FIS", "DETACH"},
        {"VACUUM", "VACUUM"},
        {"VACUUM INTO '/tmp/copia.db'", "VACUUM"},
        {"ANALYZE", "ANALYZE"},
        {"REINDEX", "REINDEX"},
        {"REPLACE INTO OBRIX_FIS.EMPRESA (CODIGO_EMPRESA) VALUES (1)", "REPLACE"},
        {"DELETE FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM "
         "OBRIX_FIS.EMPRESA LIMIT 1)",
         "LIMIT"},
        {"INSERT OR REPLACE INTO OBRIX_FIS.EMPRESA (CODIGO_EMPRESA) VALUES (1)", "INSERT OR REPLACE"},
        {"UPDATE OR IGNORE OBRIX_FIS.EMPRESA SET CODIGO_EMPRESA = 2", "UPDATE OR IGNORE"},
        {"SELECT sqlite_version() FROM DUAL", "sqlite_version()"},
        {"SELECT typeof(CAPITAL) FROM OBRIX_FIS.EMPRESA", "typeof()"},
        {"SELECT fts3_tokenizer('simple') FROM DUAL", "fts3_tokenizer()"},
        {"SELECT GROUP_CONCAT(RAZAO_SOCIAL) FROM OBRIX_FIS.EMPRESA", "GROUP_CONCAT()"},
        {"SELECT obx_user() FROM DUAL", "obx_user()"},
        {"INSERT INTO OBRIX_FIS.EMPRESA (CODIGO_EMPRESA) WITH RECURSIVE S(X) AS (SELECT 7 FROM DUAL) SELECT "
         "X FROM S",
         "RECURSIVE"},
        {"SELECT LISTAGG(RAZAO_SOCIAL, ',') WITHIN GROUP (ORDER BY 1) OVER () FROM OBRIX_FIS.EMPRESA",
         "LISTAGG"},
        // too deep a statement is refused before anything recurses on it
    };
    const std::string parens =
        "SELECT " + std::string(10000, '(') + "1" + std::string(10000, ')') + " FROM DUAL";
    // Builds 5,000 nested calls, nvl(nvl(... 1, 2), 2), so that depth through function calls is
    // tested as well as depth through plain parentheses.
    std::string nvls = "SELECT ";
    for (int k = 0; k < 5000; ++k)
        nvls += "nvl(";
    nvls += "1";
    for (int k = 0; k < 5000; ++k)
        nvls += ", 2)";
    nvls += " FROM DUAL";
    // The fixed pairs are copied into std::string pairs because the two deep statements are built
    // at run time and a pair of const char* could not own them.
    std::vector<std::pair<std::string, std::string>> all(std::begin(refused), std::end(refused));
    all.emplace_back(parens, "nested deeper than");
    all.emplace_back(nvls, "nested deeper than");
    for (const auto& [sql, construct] : all) {
        // Cut to 120 characters because the two generated statements run to tens of thousands,
        // which would bury the failure message.
        SCOPED_TRACE(sql.substr(0, 120));
        try {
            c->execute(sql);
            // ADD_FAILURE doesn't throw or return, so the loop goes on to the next statement.
            ADD_FAILURE() << "not refused";
        } catch (const UnsupportedSqlError& e) {
            // All refusals share one code, so the code alone can't tell which construct was found;
            // the message check below does that.
            EXPECT_EQ(e.code(), ora::InvalidSql);
            EXPECT_NE(std::string(e.what()).find(construct), std::string::npos) << e.what();
        }
    }
    // With all three companies still there, neither the DELETE statements nor the DELETE parts of
    // the blocks have taken effect.
    EXPECT_EQ(rows(*c, "SELECT COUNT(*) FROM OBRIX_FIS.EMPRESA"), "3");
    // A nesting the ERP's statements do use still runs.
    std::string deep = "SELECT " + std::string(50, '(') + "1" + std::string(50, ')') + " FROM DUAL";
    // Fifty levels must run while the 10,000 above are refused. The limit lies somewhere between,
    // and the test doesn't fix its exact value.
    EXPECT_EQ(rows(*c, deep), "1");
    // An unknown function is an unknown name, as in Oracle.
    try {
        // An unknown name gets a different code from the refused functions above: those exist in
        // the engine but are not part of the supported SQL.
        c->execute("SELECT NAO_EXISTE(1) FROM DUAL");
        ADD_FAILURE() << "no error";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.code(), ora::InvalidIdentifier) << e.what();
    }
}

TEST_F(Dialect, ErrorsCarryOracleCodes) {
    // Adds a child table so that both sides of a foreign key can be violated. The constraint is
    // named because the messages checked at the end must quote that name.
    c->execute(
        "CREATE TABLE OBRIX_FIS.ITEM (ID NUMBER(10) PRIMARY KEY, EMP NUMBER(10) NOT NULL, COD VARCHAR2(3), "
        "CONSTRAINT FK_ITEM_EMP FOREIGN KEY (EMP) REFERENCES OBRIX_FIS.EMPRESA (CODIGO_EMPRESA))");
    // Several cases depend on this row: it blocks deleting company 1, and it gives the UPDATE to
    // NULL a row to fail on.
    c->execute("INSERT INTO OBRIX_FIS.ITEM (ID, EMP) VALUES (1, 1)");
    // Each statement is expected to fail and so leave nothing behind, which keeps the cases
    // independent of one another. In the division over EMPRESA the divisor is 0 for company 1
    // alone, so the error has to come from evaluating a row, unlike the constant 1 / 0.
    const std::pair<const char*, int> cases[] = {
        {"INSERT INTO OBRIX_FIS.EMPRESA (CODIGO_EMPRESA) VALUES (1)", ora::UniqueViolated},
        {"INSERT INTO OBRIX_FIS.EMPRESA (RAZAO_SOCIAL) VALUES ('x')", ora::CannotInsertNull},
        {"UPDATE OBRIX_FIS.ITEM SET EMP = NULL", ora::CannotUpdateToNull},
        {"INSERT INTO OBRIX_FIS.ITEM (ID, EMP) VALUES (2, 99)", ora::ParentKeyNotFound},
        {"DELETE FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1", ora::ChildRecordFound},
        {"INSERT INTO OBRIX_FIS.ITEM (ID, EMP, COD) VALUES (3, 1, 'ABCD')", ora::ValueTooLarge},
        {"SELECT * FROM OBRIX_FIS.NAO_EXISTE", ora::TableNotFound},
        {"SELECT NAO_EXISTE FROM OBRIX_FIS.EMPRESA", ora::InvalidIdentifier},
        {"SELECT * FROM OBRIX_FIS.EMPRESA ORDER BY \"NAO_EXISTE\"", ora::InvalidIdentifier},
        {"SELECT OBRIX.PKG_NAO.EXISTE(1) FROM DUAL", ora::InvalidIdentifier},
        {"SELECT OBRIX.SEQ_NAO_EXISTE.NEXTVAL FROM DUAL", ora::SequenceNotFound},
        {"SELECT CAPITAL / (CODIGO_EMPRESA - 1) FROM OBRIX_FIS.EMPRESA", ora::DivisorIsZero},
        {"SELECT 1 / 0 FROM DUAL", ora::DivisorIsZero},
        {"BEGIN OBRIX.PKG_NAO.EXISTE(1); END;", ora::PlsqlError},
    };
    for (auto [sql, code] : cases) {
        SCOPED_TRACE(sql);
        try {
            c->execute(sql);
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.code(), code) << e.what();
            // The error must carry the statement as the caller wrote it, not its translated form.
            EXPECT_EQ(e.statement(), sql);
            EXPECT_EQ(std::string(e.what()).find(sql), std::string::npos)
                << "the statement is technical detail only";
        }
    }
    // From here on the exact wording is checked. The four statements also appear in the table
    // above, where a missing error is already a failure, so these blocks just compare the message.
    try {
        c->execute("INSERT INTO OBRIX_FIS.EMPRESA (CODIGO_EMPRESA) VALUES (1)");
    } catch (const DatabaseError& e) {
        // The message names schema and constraint as Oracle does, so the name given in CREATE
        // TABLE has to survive to the point of the error.
        EXPECT_STREQ(e.what(), "ORA-00001: unique constraint (OBRIX_FIS.PK_EMPRESA) violated");
    }
    try {
        c->execute("DELETE FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1");
    } catch (const DatabaseError& e) {
        EXPECT_STREQ(e.what(),
                     "ORA-02292: integrity constraint (OBRIX_FIS.FK_ITEM_EMP) violated - child record found");
    }
    try {
        c->execute("INSERT INTO OBRIX_FIS.ITEM (ID, EMP) VALUES (2, 99)");
    } catch (const DatabaseError& e) {
        EXPECT_STREQ(
            e.what(),
            "ORA-02291: integrity constraint (OBRIX_FIS.FK_ITEM_EMP) violated - parent key not found");
    }
    try {
        c->execute("INSERT INTO OBRIX_FIS.ITEM (ID, EMP, COD) VALUES (3, 1, 'ABCD')");
    } catch (const DatabaseError& e) {
        // 'ABCD' has four characters against VARCHAR2(3). The message gives the full column path
        // and the declared size.
        EXPECT_STREQ(e.what(),
                     "ORA-12899: value too large for column \"OBRIX_FIS\".\"ITEM\".\"COD\" (maximum: 3)");
    }
}

} // namespace

namespace {

// SUM and AVG must add decimal amounts exactly rather than collect the rounding error of doubles.
// Results are compared as text, so even a tiny drift that reaches the printed digits fails.
TEST_F(Dialect, SumAndAvgOfAmountsEqualTheirDecimalTotals) {
    // The fill that follows numbers its rows with a WITH that refers to itself, in Oracle's form
    // without the word RECURSIVE, which the refusal test above rejects.
    c->execute("CREATE TABLE OBRIX_FIS.VALORES (ID NUMBER(10) PRIMARY KEY, V NUMBER(15,2), Q NUMBER(15,3))");
    // 10,000 amounts whose plain double sum drifts (0.1 ten thousand times is 1000.0000000001588).
    c->execute("INSERT INTO OBRIX_FIS.VALORES (ID, V, Q) WITH S (X) AS (SELECT 1 FROM DUAL UNION ALL SELECT "
               "X + 1 FROM S "
               "WHERE X < 10000) SELECT X, 0.1, MOD(X, 7) * 0.001 + 1.015 FROM S");
    // The total of Q can be worked out by hand: MOD(X, 7) over 1 to 10,000 adds up to 1428 * 21 +
    // 10 = 29,998, so the sum is 29.998 + 10,000 * 1.015 = 10,179.998. In the window case MAX
    // picks the largest frame, so a single frame drifting above 0.3 would show. The sum over no
    // rows must be NULL, not 0.
    const Case cases[] = {
        {"SELECT SUM(V), AVG(V), SUM(-V) FROM OBRIX_FIS.VALORES", "1000|0,1|-1000"},
        {"SELECT SUM(Q) FROM OBRIX_FIS.VALORES", "10179,998"},
        {"SELECT SUM(V + Q) - SUM(Q) FROM OBRIX_FIS.VALORES", "1000"},
        {"SELECT SUM(ID), AVG(ID) FROM OBRIX_FIS.VALORES", "50005000|5000,5"},
        {"SELECT SUM(V) FROM OBRIX_FIS.VALORES WHERE ID < 0", ""},
        // a sliding window adds and takes away exactly
        {"SELECT MAX(T) FROM (SELECT SUM(V) OVER (ORDER BY ID ROWS BETWEEN 2 PRECEDING AND CURRENT ROW) T "
         "FROM OBRIX_FIS.VALORES)",
         "0,3"},
        {"SELECT SUM(0.1) FROM OBRIX_FIS.VALORES WHERE ID <= 3", "0,3"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sql);
        EXPECT_EQ(rows(*c, k.sql), k.expected);
    }
    // Not silently zero: a text that is no number is refused, as Oracle does.
    EXPECT_THROW(rows(*c, "SELECT SUM('x') FROM DUAL"), DatabaseError);
}

} // namespace

namespace {

TEST_F(Dialect, NumberColumnsRoundToTheirScaleAndRefuseBeyondTheirPrecision) {
    // The declared sizes set the limits used below: V holds up to 9999999999999.99, P up to
    // 999.99, Q up to 999999.999 and ID up to 999.
    c->executeScript(R"(
CREATE TABLE OBRIX_FIS.VALOR (ID NUMBER(3) PRIMARY KEY, V NUMBER(15,2), P NUMBER(5,2), Q NUMBER(9,3));
CREATE GLOBAL TEMPORARY TABLE OBRIX_FIS.VALOR_TMP (V NUMBER(15,2)) ON COMMIT PRESERVE ROWS;
)");
    // These run in order on the same row, and each expectation lists V, P and Q, so columns a
    // statement doesn't touch must keep their earlier values. The last one repeats an earlier
    // UPDATE to put V back to 12, which the SUM and the final check rely on. Inserting a case in
    // the middle therefore affects the ones after it.
    const std::pair<const char*, const char*> stored[] = {
        {"INSERT INTO OBRIX_FIS.VALOR (ID, V, P, Q) VALUES (1, 0.005, 2.675, 1 / 3)", "0,01|2,68|0,333"},
        {"UPDATE OBRIX_FIS.VALOR SET V = -1.005, P = 999.994 WHERE ID = 1", "-1,01|999,99|0,333"},
        {"UPDATE OBRIX_FIS.VALOR SET V = '10,125' WHERE ID = 1", "10,13|999,99|0,333"},
        {"UPDATE OBRIX_FIS.VALOR SET Q = 2 / 3, V = 12 WHERE ID = 1", "12|999,99|0,667"},
        // the largest amounts the columns hold, a 16th digit rounding down
        {"UPDATE OBRIX_FIS.VALOR SET V = 9999999999999.994, Q = -999999.9994 WHERE ID = 1",
         "9999999999999,99|999,99|-999999,999"},
        {"UPDATE OBRIX_FIS.VALOR SET V = 1234567890123.4567 WHERE ID = 1",
         "1234567890123,46|999,99|-999999,999"},
        {"UPDATE OBRIX_FIS.VALOR SET Q = 2 / 3, V = 12 WHERE ID = 1", "12|999,99|0,667"},
    };
    for (auto [sql, expected] : stored) {
        SCOPED_TRACE(sql);
        c->execute(sql);
        EXPECT_EQ(rows(*c, "SELECT V, P, Q FROM OBRIX_FIS.VALOR WHERE ID = 1"), expected);
    }
    // INSERT ... SELECT and a bound value round too; so does a session-private table.
    c->execute("INSERT INTO OBRIX_FIS.VALOR (ID, V) SELECT 2, 10 / 3 FROM DUAL");
    Params p;
    // 7.125 is exact as a double and lies halfway between two cents, so it shows the rounding
    // direction clearly: 7.13, away from zero.
    p.set("v", 7.125);
    c->execute("INSERT INTO OBRIX_FIS.VALOR (ID, V) VALUES (3, :v)", p);
    c->execute("INSERT INTO OBRIX_FIS.VALOR_TMP (V) VALUES (0.125)");
    EXPECT_EQ(rows(*c, "SELECT V FROM OBRIX_FIS.VALOR WHERE ID > 1 ORDER BY ID"), "3,33\n7,13");
    EXPECT_EQ(rows(*c, "SELECT V FROM OBRIX_FIS.VALOR_TMP"), "0,13");
    // 12 + 3.33 + 7.13 = 22.46. Adding unrounded values would give about 22.458, so the total
    // confirms that the rounded amounts are what the table holds.
    EXPECT_EQ(rows(*c, "SELECT SUM(V) FROM OBRIX_FIS.VALOR"), "22,46");

    // A column added later follows the same rules.
    c->execute("ALTER TABLE OBRIX_FIS.VALOR ADD (ALIQ NUMBER(5,4))");
    // With four decimals 0.12345 lies halfway and goes up to 0.1235. NUMBER(5,4) leaves one digit
    // before the comma, so the refusals below use 10 and also 9.99995, which rounds to 10.0000.
    c->execute("UPDATE OBRIX_FIS.VALOR SET ALIQ = 0.12345 WHERE ID = 1");
    EXPECT_EQ(rows(*c, "SELECT ALIQ FROM OBRIX_FIS.VALOR WHERE ID = 1"), "0,1235");

    // Above the precision, after rounding: ORA-01438, and the row keeps its value.
    const char* refused[] = {
        "INSERT INTO OBRIX_FIS.VALOR (ID) VALUES (1234)",
        "UPDATE OBRIX_FIS.VALOR SET P = 999.995 WHERE ID = 1",
        "UPDATE OBRIX_FIS.VALOR SET P = -1000 WHERE ID = 1",
        "UPDATE OBRIX_FIS.VALOR SET ALIQ = 10 WHERE ID = 1",
        "INSERT INTO OBRIX_FIS.VALOR (ID, V) SELECT 9, 1e14 FROM DUAL",
        // rounded to the scale first: the carry passes the precision
        "UPDATE OBRIX_FIS.VALOR SET V = 9999999999999.999 WHERE ID = 1",
        "UPDATE OBRIX_FIS.VALOR SET V = -9999999999999.996 WHERE ID = 1",
        "UPDATE OBRIX_FIS.VALOR SET V = '9999999999999,999' WHERE ID = 1",
        "INSERT INTO OBRIX_FIS.VALOR_TMP (V) VALUES (9999999999999.999)",
        "UPDATE OBRIX_FIS.VALOR SET Q = 999999.9996 WHERE ID = 1",
        "UPDATE OBRIX_FIS.VALOR SET ALIQ = 9.99995 WHERE ID = 1",
    };
    // Each statement must fail by itself with the same text, whether the value comes from a
    // number, a quoted text or a SELECT, and whether it exceeds the precision outright or through
    // the carry of rounding.
    for (const char* sql : refused) {
        SCOPED_TRACE(sql);
        try {
            c->execute(sql);
            ADD_FAILURE() << "accepted";
        } catch (const DatabaseError& e) {
            EXPECT_STREQ(e.what(),
                         "ORA-01438: value larger than specified precision allowed for this column");
        }
    }
    // a bound value the same
    Params big;
    // Rounding to two decimals carries this to 10000000000000.00, which has 14 digits before the
    // comma where V has room for 13.
    big.set("v", 9999999999999.999);
    EXPECT_THROW(c->execute("UPDATE OBRIX_FIS.VALOR SET V = :v WHERE ID = 1", big), DatabaseError);
    // V and P still have the values left by the accepted updates, so a refused UPDATE changes
    // nothing in the row.
    EXPECT_EQ(rows(*c, "SELECT V, P FROM OBRIX_FIS.VALOR WHERE ID = 1"), "12|999,99");
    // Rows 1, 2 and 3 remain; the refused inserts of 1234 and 9 must not have added any.
    EXPECT_EQ(rows(*c, "SELECT COUNT(*) FROM OBRIX_FIS.VALOR"), "3");
}

} // namespace
