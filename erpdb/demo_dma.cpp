// The DMA demo rows: the Bahia company's activity, tax office and municipality code, its
// accountant with the office address, and its closed demo month.
#include "erpdb/demo_declaracoes.h"

#include "platform/db/params.h"
#include "platform/db/sqlfiles.h"

OBX_SQL_CATALOG(erpdb);

namespace erpdb {

using platform::db::Connection;
using platform::db::Params;

void generateDemoDma(Connection& conn, const DemoOptions& o) {
    using namespace demo_declaracoes;
    const int ba = empresaDe(conn, "BA");
    if (ba == 0) return;
    Params p;
    p.set("e", ba);
    conn.execute(erpdbSql().text("dma/empresa_cnae_inspetoria"), p);
    // The municipality codes of the state's own table for the Bahia cities.
    conn.execute(erpdbSql().text("dma/cidade_salvador"));
    conn.execute(erpdbSql().text("dma/cidades_bahia"));
    contador(conn, ba, o, "Marcelo Augusto Figueiredo", cpfContador(), "BA12457", "BA");
    p.set("cep", std::string("40015-970"));
    conn.execute(erpdbSql().text("dma/escritorio_contabil"), p);
    const std::int64_t apuracao = apuracaoDe(conn, ba, o);
    if (apuracao != 0) fechaApuracao(conn, apuracao);
}

} // namespace erpdb
