// The demo rows of the EFD blocks beyond the documents: December 2023 of the São Paulo group,
// calculated and closed with its payment data, so that the launch writes its file in layout
// "017"; the month has no documents and one adjustment line by hand (another debit of ICMS),
// which makes the ICMS to pay of the month. Read from what the base demo made: the group's
// company, its November assessment's accountant and office.
#include "erpdb/demo_efd_blocos.h"

#include "erpdb/demo_declaracoes.h"
#include "erpdb/fixture.h"
#include "platform/core/datetime.h"
#include "platform/db/params.h"

namespace erpdb {

using platform::DateTime;
using platform::Variant;
using platform::db::Params;

void demoEfdBlocos(platform::db::Connection& conn, const DemoOptions& o, DemoSummary&) {
    const int matriz = kDemoCompanies[0];
    Params pm;
    pm.set("empresa", matriz);
    pm.set("inicio", DateTime::fromCivil(2023, 12, 1));
    if (conn.selectValue("SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS WHERE CODIGO_EMPRESA = :empresa"
                         " AND DATA_INICIAL = :inicio",
                         pm)
            .asInt64() > 0)
        return;
    // The accountant and office of the demo month's assessment.
    pm.set("ini", DateTime::fromCivil(o.year, o.month, 1));
    auto modelo =
        conn.openCursor("SELECT NOME_CONTADOR, CPF_CONTADOR, CRC_CONTADOR, ID_ENTIDADE_ESCRITORIO"
                        "  FROM OBRIX_FIS.APURACAO_ICMS WHERE CODIGO_EMPRESA = :empresa AND TIPO = 'P'"
                        "   AND DATA_INICIAL = :ini",
                        pm);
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
    conn.execute("INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, "
                 "ID_HISTORICO_ICMS,"
                 " VALOR, OBSERVACAO, CODIGO_AJUSTE, ORIGEM, AUTOMATICO)"
                 " VALUES (:item, :id, 1, 150, 'Diferença de ICMS apurada em revisão', 'SP000099', 'M', 0)",
                 p);
    conn.execute("UPDATE OBRIX_FIS.APURACAO_ICMS"
                 "   SET ID_ENTIDADE_ESCRITORIO = :esc, GERA_BLOCO_K = 1, ID_HISTORICO_ICMS = 11,"
                 "       EFD_CLAS_ESTAB_IND = DECODE(ATIVIDADE_PREPONDERANTE, 0, '00', NULL), VALOR_SAIDA = "
                 "0, VALOR_ENTRADA = 0,"
                 "       TOTAL_DEBITO = 150, TOTAL_CREDITO = 0, SALDO_DEVEDOR = 150, DEDUCAO = 0,"
                 "       IMPOSTO_RECOLHER = 150, SALDO_CREDOR_TRANSPORTAR = 0,"
                 "       ID_TABELA_OBRIGACAO_ICMS = (SELECT MIN(T.ID_TABELA_OBRIGACAO_ICMS)"
                 "                                    FROM OBRIX_FIS.TABELA_OBRIGACAO_ICMS T WHERE "
                 "T.CODIGO_OBRIGACAO = '000'),"
                 "       CODIGO_RECEITA_EFD = '100013', DATA_VENCIMENTO_RECOLHER = :vencimento,"
                 "       USUARIO_APURACAO = 'OBRIX', DATA_APURACAO = :apurada"
                 " WHERE ID_APURACAO_ICMS = :id",
                 p);
}

} // namespace erpdb
