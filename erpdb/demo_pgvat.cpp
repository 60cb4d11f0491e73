// The PGVAT demo rows: a credit line of the Pará company's demo month (record 5800), whose
// month the DIEF demo rows close; the file is written from the month's documents.
#include "erpdb/demo_declaracoes.h"

#include "platform/db/params.h"

namespace erpdb {

using platform::db::Connection;
using platform::db::Params;

void generateDemoPgvat(Connection& conn, const DemoOptions& o) {
    using namespace demo_declaracoes;
    const int pa = empresaDe(conn, "PA");
    if (pa == 0) return;
    const std::int64_t apuracao = apuracaoDe(conn, pa, o);
    if (apuracao == 0) return;
    Params p;
    p.set("a", apuracao);
    p.set("h", proximaChave(conn, "OBRIX_FIS.SQ_HISTORICO_ICMS", "OBRIX_FIS.HISTORICO_ICMS", "ID_HISTORICO_ICMS"));
    p.set("i", proximaChave(conn, "OBRIX_FIS.SQ_APURACAO_ICMS_ITEM", "OBRIX_FIS.APURACAO_ICMS_ITEM",
                            "ID_APURACAO_ICMS_ITEM"));
    conn.execute("INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, TIPO, ESTORNO, "
                 "DESCRICAO_FUNDAMENTACAO_LEGAL) VALUES (:h, "
                 "'Crédito presumido - produtor', 'C', 0, 'Art. 3º do Anexo II do RICMS/PA')",
                 p);
    conn.execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, ID_HISTORICO_ICMS, "
                 "VALOR, OBSERVACAO, ORIGEM, AUTOMATICO) VALUES (:i, :a, :h, 1240.60, 'Crédito presumido do mês', 'M', 0)",
                 p);
    conn.execute("UPDATE OBRIX_FIS.APURACAO_ICMS SET ESTORNO_DEBITO = 1240.60 WHERE ID_APURACAO_ICMS = :a "
                 "AND DATA_FECHAMENTO IS NULL",
                 p);
}

}  // namespace erpdb
