// The demo rows of the EFD blocks beyond the documents: December 2023 of the São Paulo group,
// calculated and closed with its payment data, so that the launch writes its file in layout
// "017"; the month has no documents and one adjustment line by hand (another debit of ICMS),
// which makes the ICMS to pay of the month, and the ST assessment, without movement, of each state
// where the company is registered as substitute. Read from what the base demo made: the group's
// company, its November assessment's accountant and office.
#include "erpdb/demo_efd_blocos.h"

#include <string>
#include <vector>

#include "erpdb/demo_declaracoes.h"
#include "erpdb/fixture.h"
#include "platform/core/datetime.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb {

using platform::DateTime;
using platform::Variant;
using platform::db::Params;

void demoEfdBlocos(platform::db::Connection& conn, const DemoOptions& o, DemoSummary&) {
    const int matriz = kDemoCompanies[0];
    Params pm;
    pm.set("empresa", matriz);
    pm.set("inicio", DateTime::fromCivil(2023, 12, 1));
    if (conn.selectValue(erpdbSql().text("efd_blocos/apuracoes_do_mes"), pm).asInt64() > 0) return;
    // The accountant and office of the demo month's assessment.
    pm.set("ini", DateTime::fromCivil(o.year, o.month, 1));
    auto modelo = conn.openCursor(erpdbSql().text("efd_blocos/apuracao_contador"), pm);
    if (!modelo.next()) return;
    AssessmentSpec a;
    a.empresa = matriz;
    a.ano = 2023;
    a.mes = 12;
    a.fechada = true;
    a.nomeContador = modelo.value(0).asString();
    a.cpfContador = modelo.value(1).asInt64();
    a.crcContador = modelo.value(2).asString();
    const Variant escritorio = modelo.value(3);
    DataWriter w(conn);
    const std::int64_t id = w.assessment(a);

    Params p;
    p.set("id", id);
    p.set("esc", escritorio);
    p.set("item", demo_declaracoes::proximaChave(conn, "OBRIX_FIS.SQ_APURACAO_ICMS_ITEM",
                                                 "OBRIX_FIS.APURACAO_ICMS_ITEM", "ID_APURACAO_ICMS_ITEM"));
    p.set("vencimento", DateTime::fromCivil(2024, 1, 9));
    p.set("apurada", DateTime::fromCivil(2024, 1, 3));
    conn.execute(erpdbSql().text("efd_blocos/insere_ajuste_e111"), p);
    conn.execute(erpdbSql().text("efd_blocos/apuracao_parcial_dados"), p);
    // The states of the substitute's registrations have their ST assessment, without movement.
    std::vector<std::string> estados;
    {
        Params q;
        q.set("empresa", matriz);
        auto cur = conn.openCursor(erpdbSql().text("efd_blocos/estados_substituto"), q);
        while (cur.next())
            estados.push_back(cur.value(0).asString());
    }
    for (const auto& uf : estados) {
        Params st;
        st.set("st", demo_declaracoes::proximaChave(conn, "OBRIX_FIS.SQ_APURACAO_ICMS_ST",
                                                    "OBRIX_FIS.APURACAO_ICMS_ST", "ID_APURACAO_ICMS_ST"));
        st.set("id", id);
        st.set("uf", uf);
        conn.execute(erpdbSql().text("efd_blocos/insere_st_sem_movimento"), st);
    }
}

} // namespace erpdb
