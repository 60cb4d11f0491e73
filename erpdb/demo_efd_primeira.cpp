// The demo rows of the first generation of the EFD file (layout codes "002" to "004", 2009 to
// 2011), which reads the invoice tables through the switches of the documents' categories and
// the exercise configuration: the categories of the notes up to the month take the switches of
// the records they go to (a note without a category takes a new one, in the fiscal books), and
// each company gets the configuration of the month's year with its accountant.
#include "erpdb/demo.h"
#include "platform/core/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb {

using platform::DateTime;
using platform::db::Params;

namespace {

std::string Sql(const char* nome) {
    return erpdbSql().text(std::string("demo/") + nome);
}

} // namespace

void demoEfdPrimeiraGeracao(platform::db::Connection& conn, int year, int month) {
    const DateTime inicio = DateTime::fromCivil(year, month, 1);
    Params mes;
    mes.set("fim", platform::lastDayOfMonth(inicio) + 1);
    conn.execute(Sql("efd_primeira_switches_entrada"), mes);
    conn.execute(Sql("efd_primeira_switches_pedido"), mes);
    conn.execute(Sql("efd_primeira_categoria_entrada"));
    conn.execute(Sql("efd_primeira_liga_entrada"), mes);
    conn.execute(Sql("efd_primeira_categoria_pedido"));
    conn.execute(Sql("efd_primeira_liga_pedido"), mes);

    Params ano;
    ano.set("inicio_ano", DateTime::fromCivil(year, 1, 1));
    ano.set("fim_ano", DateTime::fromCivil(year, 12, 31));
    std::vector<int> empresas;
    for (auto cur = conn.openCursor(Sql("efd_primeira_empresas_sem_exercicio"), ano); cur.next();)
        empresas.push_back(cur.value(0).asInteger());
    for (const int empresa : empresas) {
        Params p = ano;
        p.set("empresa", empresa);
        p.set("inicio", inicio);
        conn.execute(Sql("efd_primeira_exercicio"), p);
    }
    demoEfdPrimeiraNotasC100(conn, year, month);
}

} // namespace erpdb
