// The DIEF demo rows of the Pará company: its accountant, the chart accounts mapped to the DIEF
// expense and stock codes with balances of the year before the demo year, the revenue codes
// of the Anexo III with a line of the month, how the Anexo II declares each CFOP of the
// company's tax-substitution documents, and its closed demo month.
#include "erpdb/demo_declaracoes.h"

#include "platform/core/datetime.h"
#include "platform/db/params.h"

namespace erpdb {

using platform::DateTime;
using platform::db::Connection;
using platform::db::Params;

void generateDemoDief(Connection& conn, const DemoOptions& o) {
    using namespace demo_declaracoes;
    const int pa = empresaDe(conn, "PA");
    if (pa == 0) return;
    contador(conn, pa, o, "Marcelo Augusto Figueiredo", "258.369.147-50", "PA9087", "PA");
    Params p;
    p.set("e", pa);
    // Expense accounts ("04") are debit accounts, stock accounts ("01") assets.
    conn.execute(
        "UPDATE OBRIX_FIS.CONTA_CONTABIL SET TIPO_CLASSIFICACAO = DECODE(GRUPO_CONTAS, '04', 'D', '01', 'A', "
        "'C') WHERE TIPO_CLASSIFICACAO IS NULL");
    auto mapeia = [&](const char* parametros, const char* contas, const char* idParam, const char* idConta,
                      const char* codigo, const char* referencia, const char* classificacao, int ordem) {
        Params q;
        q.set("e", pa);
        q.set("c", std::string(classificacao));
        q.set("o", ordem);
        const auto ref = conn.selectValue(std::string("SELECT MIN(ID) FROM OBRIX_FIS.") + referencia +
                                              " WHERE ID > (SELECT NVL(MIN(ID), 0) FROM OBRIX_FIS." +
                                              referencia + ") - 1 + :o - 1",
                                          q);
        const auto conta = conn.selectValue(
            "SELECT MIN(CODIGO_CONTA_CONTABIL) FROM OBRIX_FIS.CONTA_CONTABIL WHERE CLASSIFICACAO = :c", q);
        if (ref.isNull() || conta.isNull()) return;
        q.set("ref", ref);
        q.set("conta", conta);
        conn.execute(std::string("INSERT INTO OBRIX_FIS.") + parametros + " (" + idParam +
                         ", CODIGO_EMPRESA, " + codigo + ") SELECT NVL(MAX(" + idParam +
                         "), 0) + 1, :e, :ref FROM OBRIX_FIS." + parametros,
                     q);
        conn.execute(std::string("INSERT INTO OBRIX_FIS.") + contas + " (" + idConta + ", " + idParam +
                         ", CODIGO_CONTA_CONTABIL) SELECT NVL(MAX(" + idConta + "), 0) + 1, (SELECT MAX(" +
                         idParam + ") FROM OBRIX_FIS." + parametros + "), :conta FROM OBRIX_FIS." + contas,
                     q);
    };
    mapeia("PARAMETROS_DESPESAS_DIEF", "DESPESAS_CONTAS_DIEF", "ID_PARAMETROS_DESPESAS_DIEF",
           "ID_DESPESAS_CONTAS_DIEF", "CODIGO_DESPESA_DIEF", "DESPESAS_DIEF", "4.2.01.001", 1);
    mapeia("PARAMETROS_DESPESAS_DIEF", "DESPESAS_CONTAS_DIEF", "ID_PARAMETROS_DESPESAS_DIEF",
           "ID_DESPESAS_CONTAS_DIEF", "CODIGO_DESPESA_DIEF", "DESPESAS_DIEF", "4.1.01.001", 2);
    mapeia("PARAMETROS_ESTOQUE_DIEF", "ESTOQUE_CONTAS_DIEF", "ID_PARAMETROS_ESTOQUE_DIEF",
           "ID_ESTOQUE_CONTAS_DIEF", "CODIGO_ESTOQUE_DIEF", "ESTOQUE_DIEF", "1.1.04.001", 1);
    mapeia("PARAMETROS_ESTOQUE_DIEF", "ESTOQUE_CONTAS_DIEF", "ID_PARAMETROS_ESTOQUE_DIEF",
           "ID_ESTOQUE_CONTAS_DIEF", "CODIGO_ESTOQUE_DIEF", "ESTOQUE_DIEF", "1.1.04.002", 2);
    // Balances of the head office at the end of the two years before the demo year.
    static const std::pair<const char*, double> saldos[] = {{"4.2.01.001", 18450.30},
                                                            {"4.1.01.001", 412870.55},
                                                            {"1.1.04.001", 96540.00},
                                                            {"1.1.04.002", 58210.75}};
    int k = 0;
    for (const auto& [classificacao, valor] : saldos) {
        for (int ano = o.year - 2; ano <= o.year - 1; ++ano) {
            Params q;
            q.set("c", std::string(classificacao));
            q.set("d", DateTime::fromCivil(ano, 12, 31));
            q.set("v", valor * (ano == o.year - 1 ? 1.0 : 0.82) + k);
            conn.execute(
                "INSERT INTO OBRIX_FIS.SALDO_CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, ID_FILIAL, DATA, SALDO) "
                "SELECT CODIGO_CONTA_CONTABIL, 0, :d, :v FROM OBRIX_FIS.CONTA_CONTABIL WHERE CLASSIFICACAO = "
                ":c "
                "AND NOT EXISTS (SELECT 1 FROM OBRIX_FIS.SALDO_CONTA_CONTABIL S WHERE "
                "S.CODIGO_CONTA_CONTABIL = "
                "OBRIX_FIS.CONTA_CONTABIL.CODIGO_CONTA_CONTABIL AND S.ID_FILIAL = 0 AND S.DATA = :d)",
                q);
        }
        ++k;
    }
    // Revenue codes of the Anexo III.
    conn.execute(
        "INSERT INTO OBRIX_FIS.DIEF_OUTRAS_OBRIGACOES (ID_DIEF_OUTRAS_OBRIGACOES, CODIGO, DESCRICAO) VALUES "
        "(1, 1120, 'ICMS Substituição Tributária - Operações Internas')");
    conn.execute(
        "INSERT INTO OBRIX_FIS.DIEF_OUTRAS_OBRIGACOES (ID_DIEF_OUTRAS_OBRIGACOES, CODIGO, DESCRICAO) VALUES "
        "(2, 1317, 'ICMS Diferencial de Alíquota')");
    conn.execute(
        "INSERT INTO OBRIX_FIS.DIEF_OUTRAS_OBRIGACOES (ID_DIEF_OUTRAS_OBRIGACOES, CODIGO, DESCRICAO) VALUES "
        "(3, 1813, 'ICMS Antecipação Especial')");
    // How the Anexo II declares the CFOPs of the company's documents: "1" those with tax
    // substitution, "3" the others (a CFOP without a nature gets one).
    conn.execute(
        "INSERT INTO OBRIX_MAT.NATUREZA_OPERACAO (CFOP, DESCRICAO, OPERACAO) "
        "SELECT DISTINCT TRUNC(V.CFOP), 'CFOP ' || TRUNC(V.CFOP), DECODE(SUBSTR(TRUNC(V.CFOP), 1, 1), '1', "
        "'E', "
        "'2', 'E', '3', 'E', 'S') FROM (SELECT CFOP, CODIGO_EMPRESA FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS UNION "
        "SELECT CFOP, CODIGO_EMPRESA FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS) V WHERE V.CODIGO_EMPRESA = :e AND NOT "
        "EXISTS (SELECT 1 FROM OBRIX_MAT.NATUREZA_OPERACAO N WHERE N.CFOP = TRUNC(V.CFOP))",
        p);
    conn.execute("UPDATE OBRIX_MAT.NATUREZA_OPERACAO SET OPERACAO_ST_DIEF = '3' WHERE CFOP IN (SELECT "
                 "TRUNC(CFOP) FROM "
                 "OBRIX_FIS.V_NOTA_ENTRADA_ICMS WHERE CODIGO_EMPRESA = :e UNION SELECT TRUNC(CFOP) FROM "
                 "OBRIX_FIS.V_NOTA_SAIDA_ICMS WHERE CODIGO_EMPRESA = :e)",
                 p);
    conn.execute(
        "UPDATE OBRIX_MAT.NATUREZA_OPERACAO SET OPERACAO_ST_DIEF = '1' WHERE CFOP IN (SELECT TRUNC(CFOP) "
        "FROM "
        "OBRIX_FIS.V_NOTA_ENTRADA_ICMS WHERE CODIGO_EMPRESA = :e AND VALOR_ICMS_ST > 0 UNION SELECT "
        "TRUNC(CFOP) FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS WHERE CODIGO_EMPRESA = :e AND VALOR_ICMS_ST > 0)",
        p);
    const std::int64_t apuracao = apuracaoDe(conn, pa, o);
    if (apuracao == 0) return;
    p.set("a", apuracao);
    conn.execute("INSERT INTO OBRIX_FIS.DIEF_ANEXO_III (ID_DIEF_ANEXO_III, ID_APURACAO_ICMS, "
                 "ID_DIEF_OUTRAS_OBRIGACOES, "
                 "VALOR, RESSARCIMENTO, VALOR_TOTAL) VALUES (OBRIX_FIS.SQ_DIEF_ANEXO_III.NEXTVAL, :a, 2, "
                 "845.20, 45.20, "
                 "800.00)",
                 p);
    fechaApuracao(conn, apuracao);
}

} // namespace erpdb
