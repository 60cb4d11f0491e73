// The PGVAT demo rows: a credit line of the Pará company's demo month (record 5800), whose
// month the DIEF demo rows close; the file is written from the month's documents.
#include "erpdb/demo_declaracoes.h"

namespace erpdb {

using platform::db::Connection;

void generateDemoPgvat(Connection& conn, const DemoOptions& o) {
    using namespace demo_declaracoes;
    const int pa = empresaDe(conn, "PA");
    if (pa == 0) return;
    const std::int64_t apuracao = apuracaoDe(conn, pa, o);
    if (apuracao == 0) return;
    // An other-credit line of the month (record 5800).
    ajuste(conn, apuracao, "C", "Crédito presumido - produtor", "Art. 3º do Anexo II do RICMS/PA", 1240.60,
           "Crédito presumido do mês", "PA029999");
}

} // namespace erpdb
