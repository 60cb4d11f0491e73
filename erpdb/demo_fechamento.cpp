// The demo rows of the closing: the payment data a taxpayer keeps for the own ICMS of each own-
// operations period (obligation "000", revenue code 100013, due on the 9th of the next month),
// so that the demo month closes through the window's button once calculated.
#include "erpdb/demo.h"
#include "platform/db/connection.h"

namespace erpdb {

void demoFechamento(platform::db::Connection& conn, const DemoOptions&, DemoSummary&) {
    conn.execute("UPDATE OBRIX_FIS.APURACAO_ICMS"
                 "   SET ID_TABELA_OBRIGACAO_ICMS = (SELECT MIN(T.ID_TABELA_OBRIGACAO_ICMS) FROM "
                 "OBRIX_FIS.TABELA_OBRIGACAO_ICMS T"
                 "                                    WHERE T.CODIGO_OBRIGACAO = '000'),"
                 "       CODIGO_RECEITA_EFD = '100013',"
                 "       DATA_VENCIMENTO_RECOLHER = ADD_MONTHS(TRUNC(DATA_INICIAL, 'MM'), 1) + 8"
                 " WHERE TIPO = 'P' AND ID_TABELA_OBRIGACAO_ICMS IS NULL AND CODIGO_RECEITA_EFD IS NULL");
}

} // namespace erpdb
