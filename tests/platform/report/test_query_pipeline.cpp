#include <gtest/gtest.h>

#include "platform/db/db.h"
#include "platform/report/query_pipeline.h"
#include "platform/report/report.h"

using namespace platform;
using namespace platform::report;

TEST(ReportQueryPipeline, ReadsTheQuerysFieldsAndRowsIntoAReport) {
    auto conn = db::Connection::openMemory();
    conn->execute("CREATE TABLE OBRIX_FIS.T_REL (CFOP VARCHAR2(4), VALOR NUMBER(15,2), DATA DATE)");
    conn->execute("INSERT INTO OBRIX_FIS.T_REL VALUES ('5102', 10.5, TO_DATE('01/12/2026', 'DD/MM/YYYY'))");
    conn->execute("INSERT INTO OBRIX_FIS.T_REL VALUES ('0102', 2, TO_DATE('02/12/2026', 'DD/MM/YYYY'))");
    db::Query q(*conn);
    q.setSql("SELECT CFOP, VALOR, DATA FROM OBRIX_FIS.T_REL ORDER BY DATA");
    QueryPipeline p(q);
    ASSERT_EQ(p.fields().size(), 3u);
    EXPECT_EQ(p.fields()[0].type, ColumnType::String);
    EXPECT_EQ(p.fields()[1].type, ColumnType::Float);
    EXPECT_EQ(p.fields()[2].type, ColumnType::DateTime);

    Report r;
    r.setPipeline(&p);
    Band& d = r.mainSection().detail(5);
    d.addField("cfop", "CFOP", 0, 0, 20, 4);
    d.addField("valor", "VALOR", 30, 0, 20, 4, "#,0.00");
    d.addField("data", "DATA", 60, 0, 20, 4);
    Document doc = r.generate();
    EXPECT_EQ(doc.pageText(1), "5102 10,50 01/12/2026\n0102 2,00 02/12/2026");

    db::Query empty(*conn);
    empty.setSql("SELECT CFOP FROM OBRIX_FIS.T_REL WHERE 1 = 0");
    QueryPipeline e(empty);
    e.first();
    EXPECT_TRUE(e.eof());
    EXPECT_TRUE(e.value(0).isNull());
}
