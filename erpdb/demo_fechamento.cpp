// The demo rows of the closing: the payment data a taxpayer keeps for the own ICMS of each own-
// operations period (obligation "000", revenue code 100013, due on the 9th of the next month),
// so that the demo month closes through the window's button once calculated.
#include "erpdb/demo.h"
#include "platform/db/connection.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb {

void demoFechamento(platform::db::Connection& conn, const DemoOptions&, DemoSummary&) {
    conn.execute(erpdbSql().text("demo/fechamento_pagamento"));
    conn.execute(erpdbSql().text("demo/efd_credito_presumido_e111"));
}

} // namespace erpdb
