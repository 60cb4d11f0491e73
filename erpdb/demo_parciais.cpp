// The demo rows of the partial assessments: the demo month of the São Paulo group's first
// company gets a partial assessment of its second half (16th to the last day), linked to the
// month's assessment, with the accountant and the options of the month, the payment data of its own ICMS
// and of each state of its ICMS ST, DIFAL and FCP, as a user leaves it after typing them in the partial
// window; the demo's piece host/demo/25-parciais.script calculates it.
#include "erpdb/demo.h"
#include "platform/core/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb {

using platform::DateTime;
using platform::Variant;
using platform::db::Params;

void demoParciais(platform::db::Connection& conn, const DemoOptions& o, DemoSummary&) {
    Params p;
    p.set("empresa", kDemoCompanies[0]);
    p.set("inicio", DateTime::fromCivil(o.year, o.month, 1));
    const Variant principal = conn.selectValue(erpdbSql().text("apuracao/principal_do_mes"), p);
    if (principal.isNull()) return;
    Params q;
    q.set("principal", principal.asInt64());
    q.set("parcial", conn.selectValue(erpdbSql().text("sequencia/apuracao_icms")).asInt64());
    q.set("meio", DateTime::fromCivil(o.year, o.month, 16));
    conn.execute(erpdbSql().text("apuracao/insere_parcial"), q);
    conn.execute(erpdbSql().text("apuracao/insere_relacionamento_parcial"), q);
    // Its states of ICMS ST, DIFAL and FCP with the payment data the user typed for each after a
    // first "Apurar" (the calculation keeps a state's payment data; the demo calculates it again).
    Params pagamento;
    pagamento.set("parcial", q.paramByName("parcial").value());
    conn.execute(erpdbSql().text("apuracao/parcial_estados_st"), pagamento);
    conn.execute(erpdbSql().text("apuracao/parcial_estados_difal"), pagamento);
    pagamento.set("vencimento", o.month == 12 ? DateTime::fromCivil(o.year + 1, 1, 9)
                                              : DateTime::fromCivil(o.year, o.month + 1, 9));
    conn.execute(erpdbSql().text("apuracao/parcial_pagamento_st"), pagamento);
    conn.execute(erpdbSql().text("apuracao/parcial_pagamento_difal"), pagamento);
}

} // namespace erpdb
