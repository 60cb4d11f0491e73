// The demo rows of the partial assessments: the demo month of the São Paulo group's first
// company gets a partial assessment of its second half (16th to the last day), linked to the
// month's assessment, with the accountant and the options of the month and the payment data of its own ICMS,
// as a user leaves it after saving it in the partial window (not yet calculated).
#include "erpdb/demo.h"
#include "platform/core/datetime.h"
#include "platform/db/connection.h"
#include "platform/db/params.h"

namespace erpdb {

using platform::DateTime;
using platform::Variant;
using platform::db::Params;

void demoParciais(platform::db::Connection& conn, const DemoOptions& o, DemoSummary&) {
    Params p;
    p.set("empresa", kDemoCompanies[0]);
    p.set("inicio", DateTime::fromCivil(o.year, o.month, 1));
    const Variant principal = conn.selectValue(
        "SELECT MIN(A.ID_APURACAO_ICMS) FROM OBRIX_FIS.APURACAO_ICMS A WHERE A.CODIGO_EMPRESA = :empresa"
        " AND A.TIPO = 'P' AND TRUNC(A.DATA_INICIAL) = :inicio",
        p);
    if (principal.isNull()) return;
    Params q;
    q.set("principal", principal.asInt64());
    q.set("parcial", conn.selectValue("SELECT OBRIX_FIS.SQ_APURACAO_ICMS.NEXTVAL FROM DUAL").asInt64());
    q.set("meio", DateTime::fromCivil(o.year, o.month, 16));
    conn.execute(
        "INSERT INTO OBRIX_FIS.APURACAO_ICMS (ID_APURACAO_ICMS, CODIGO_EMPRESA, TIPO, DATA_INICIAL, "
        "DATA_FINAL, ANO, MES,"
        " TIPO_ESCRITURACAO, NOME_CONTADOR, CPF_CONTADOR, CRC_CONTADOR, ATIVIDADE_PREPONDERANTE, "
        "GERA_BLOCO_1400,"
        " GERA_BLOCO_K, UTILIZA_DATA_AVERBACAO_1100, VALOR_SAIDA, VALOR_ENTRADA, ESTORNO_CREDITO, "
        "ESTORNO_DEBITO,"
        " SALDO_CREDOR_PERIODO_ANTERIOR, TOTAL_DEBITO, TOTAL_CREDITO, SALDO_DEVEDOR, DEDUCAO, "
        "IMPOSTO_RECOLHER,"
        " SALDO_CREDOR_TRANSPORTAR, VALOR_SAIDA_SUBST, VALOR_ENTRADA_SUBST, ID_TABELA_OBRIGACAO_ICMS, "
        "CODIGO_RECEITA_EFD,"
        " DATA_VENCIMENTO_RECOLHER, GERA_REGISTRO_C197, SAIDA_CREDITO_REGISTRO_E110, SAIDA_REGISTRO_E111,"
        " DEVOLUCAO_SAIDA_DEBITO_E110, DEVOLUCAO_SAIDA_CREDITO_E110, DEVOLUCAO_SAIDA_E111, ID_HISTORICO_ICMS)"
        " SELECT :parcial, A.CODIGO_EMPRESA, 'P', :meio, A.DATA_FINAL, A.ANO, A.MES, 0, A.NOME_CONTADOR, "
        "A.CPF_CONTADOR,"
        "        A.CRC_CONTADOR, A.ATIVIDADE_PREPONDERANTE, A.GERA_BLOCO_1400, A.GERA_BLOCO_K, "
        "A.UTILIZA_DATA_AVERBACAO_1100,"
        "        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, A.ID_TABELA_OBRIGACAO_ICMS, A.CODIGO_RECEITA_EFD,"
        "        A.DATA_VENCIMENTO_RECOLHER, A.GERA_REGISTRO_C197, A.SAIDA_CREDITO_REGISTRO_E110,"
        "        A.SAIDA_REGISTRO_E111, A.DEVOLUCAO_SAIDA_DEBITO_E110, A.DEVOLUCAO_SAIDA_CREDITO_E110,"
        "        A.DEVOLUCAO_SAIDA_E111, A.ID_HISTORICO_ICMS"
        "   FROM OBRIX_FIS.APURACAO_ICMS A WHERE A.ID_APURACAO_ICMS = :principal",
        q);
    conn.execute("INSERT INTO OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS (ID_RELACIONAMENTO_APURACAO, "
                 "ID_APURACAO_ICMS_PARCIAL,"
                 " ID_APURACAO_ICMS_PRINCIPAL) VALUES (OBRIX_FIS.SQ_RELACIONA_APURACAO_ICMS.NEXTVAL, "
                 ":parcial, :principal)",
                 q);
}

} // namespace erpdb
