// The assessment period's SQL and record rules (see apuracao_dados.h).
#include "assessment/apuracao_dados.h"

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/db/params.h"

namespace assessment {

using platform::DateTime;
using platform::Variant;
using platform::db::Connection;
using platform::db::Params;
using platform::db::Query;

// The companies of the establishment group of :CODIGO_EMPRESA (same trimmed CNPJ and state
// registration).
#define OBX_GRUPO_EMPRESAS(param)                                                              \
    "(SELECT G2.CODIGO_EMPRESA FROM OBRIX_FIS.EMPRESA G1, OBRIX_FIS.EMPRESA G2 "               \
    "WHERE G1.CODIGO_EMPRESA = " param " AND TRIM(G2.CGC) = TRIM(G1.CGC) "                     \
    "AND TRIM(G2.INSCRICAO_ESTADUAL) = TRIM(G1.INSCRICAO_ESTADUAL))"

const char* const kSqlQryEmpresa =
    "SELECT E.CODIGO_EMPRESA,\n"
    "       '(' || TO_CHAR(E.CODIGO_EMPRESA, '09') || ') ' || E.RAZAO_SOCIAL RAZAO,\n"
    "       SUBSTR('(' || DECODE(E.TIPO_PESSOA, 'F', 'CPF', 'CNPJ') || ': ' || G.CGC || ', IE: ' || G.IE || ') '\n"
    "              || E.RAZAO_SOCIAL, 1, 150) RAZAO_SOCIAL,\n"
    "       E.UF, E.VERSAO_PREF, G.CGC, G.IE,\n"
    "       RTRIM(RPAD(G.CGC || ' / ' || G.IE, 50)) CGC_IE,\n"
    "       E.DATA_VIGENCIA_BLOCO_K, G.QTDE_CGC, G.LISTA_EMPRESA\n"
    "  FROM OBRIX_FIS.EMPRESA E,\n"
    "       (SELECT MIN(X.CODIGO_EMPRESA) CODIGO_EMPRESA,\n"
    "               SUBSTR(OBRIX.FORMATA_CNPJ(TRIM(X.CGC)), 1, 22) CGC,\n"
    "               COUNT(X.CGC) QTDE_CGC,\n"
    "               SUBSTR(LISTAGG(X.CODIGO_EMPRESA, ',') WITHIN GROUP (ORDER BY X.CODIGO_EMPRESA), 1, 60) LISTA_EMPRESA,\n"
    "               MIN(OBRIX.PERMISSAO_EMPRESA(X.CODIGO_EMPRESA)) PERMITIDO,\n"
    "               OBRIX.FORMATA_RG_INSCRICAO(TRIM(X.INSCRICAO_ESTADUAL), X.TIPO_PESSOA, X.UF) IE\n"
    "          FROM (SELECT * FROM OBRIX_FIS.EMPRESA ORDER BY CODIGO_EMPRESA) X\n"
    "         GROUP BY TRIM(X.CGC), TRIM(X.INSCRICAO_ESTADUAL), X.TIPO_PESSOA, X.UF) G\n"
    " WHERE E.CODIGO_EMPRESA = G.CODIGO_EMPRESA\n"
    "   AND G.PERMITIDO = 1\n"
    " ORDER BY RAZAO";

const char* const kSqlGruposNaoPermitidos =
    "SELECT COUNT(*) FROM (SELECT MIN(OBRIX.PERMISSAO_EMPRESA(X.CODIGO_EMPRESA)) MENOR,\n"
    "                             MAX(OBRIX.PERMISSAO_EMPRESA(X.CODIGO_EMPRESA)) MAIOR\n"
    "                        FROM OBRIX_FIS.EMPRESA X\n"
    "                       GROUP BY TRIM(X.CGC), TRIM(X.INSCRICAO_ESTADUAL), X.TIPO_PESSOA, X.UF) G\n"
    " WHERE G.MENOR = 0 AND G.MAIOR = 1";

const char* const kSqlMainTable =
    "SELECT A.ID_APURACAO_ICMS, A.CODIGO_EMPRESA, A.TIPO, A.DATA_INICIAL, A.DATA_FINAL, A.ANO, A.MES, A.UF,\n"
    "       A.TIPO_ESCRITURACAO, A.NUMERO_RECIBO_ANTERIOR, A.NOME_CONTADOR, A.CPF_CONTADOR, A.CRC_CONTADOR,\n"
    "       A.ID_ENTIDADE_ESCRITORIO, A.ATIVIDADE_PREPONDERANTE, A.EFD_CLAS_ESTAB_IND, A.GERA_BLOCO_1400,\n"
    "       A.GERA_BLOCO_K, A.BLOCO_K_COMPLETO, A.TIPO_DOC_BLOCO_K, A.UTILIZA_DATA_AVERBACAO_1100,\n"
    "       A.CONSIDERA_NOTA_CANCELADA_1100, A.GERA_REGISTRO_C197, A.SAIDA_CREDITO_REGISTRO_E110,\n"
    "       A.SAIDA_REGISTRO_E111, A.DEVOLUCAO_SAIDA_DEBITO_E110, A.DEVOLUCAO_SAIDA_CREDITO_E110,\n"
    "       A.DEVOLUCAO_SAIDA_E111, A.ID_HISTORICO_ICMS, A.CODIGO_CONTA_CONTABIL, A.ID_TABELA_OBRIGACAO_ICMS,\n"
    "       A.CODIGO_RECEITA_EFD, A.DATA_VENCIMENTO_RECOLHER, A.VALOR_SAIDA, A.VALOR_ENTRADA, A.ESTORNO_CREDITO,\n"
    "       A.ESTORNO_DEBITO, A.SALDO_CREDOR_PERIODO_ANTERIOR, A.TOTAL_DEBITO, A.TOTAL_CREDITO, A.SALDO_DEVEDOR,\n"
    "       A.DEDUCAO, A.IMPOSTO_RECOLHER, A.SALDO_CREDOR_TRANSPORTAR, A.VALOR_SAIDA_SUBST, A.VALOR_ENTRADA_SUBST,\n"
    "       A.USUARIO_APURACAO, A.DATA_APURACAO, A.USUARIO_FECHAMENTO, A.DATA_FECHAMENTO,\n"
    "       A.USUARIO_GERACAO_EFD, A.DATA_GERACAO_EFD, A.USUARIO_GERACAO_SINTEGRA, A.DATA_GERACAO_SINTEGRA,\n"
    "       A.USUARIO_GERACAO_GIA, A.DATA_GERACAO_GIA, A.USUARIO_GERACAO_DMA, A.DATA_GERACAO_DMA,\n"
    "       A.USUARIO_GERACAO_DIME, A.DATA_GERACAO_DIME, A.USUARIO_GERACAO_PGVAT, A.DATA_GERACAO_PGVAT,\n"
    "       A.USUARIO_GERACAO_DIEF, A.DATA_GERACAO_DIEF,\n"
    "       A.TIPO_DECLARACAO_DIEF, A.TIPO_TRIBUTACAO_IMPOSTO_DIEF, A.TIPO_CONTRIBUINTE_DIEF,\n"
    "       A.FORMA_TRIBUTACAO_IMPOSTO_DIEF, A.TROCA_MUNICIPIO_DIEF, A.NOME_CONTADOR_DIEF, A.CPF_CONTADOR_DIEF,\n"
    "       A.CRC_CONTADOR_DIEF, A.EMAIL_CONTADOR_DIEF, A.TELEFONE_CONTADOR_DIEF, A.UF_CONTADOR_DIEF,\n"
    "       A.GERA_DADOS_ANO_ANTERIOR,\n"
    "       E.PERFIL_EFD,\n"
    "       SUBSTR(OBRIX_FIS.PKG_APURACAO_ICMS.BUSCA_VERSAO_EFD_FISCAL(A.DATA_INICIAL), 1, 3) VERSAO_EFD,\n"
    "       E.GERA_BLOCO_1010_EFD_FISCAL,\n"
    "       DECODE(E.GERA_BLOCO_1010_EFD_FISCAL, 1, 'Sim', 'Não') GERA_BLOCO_1010,\n"
    "       SUBSTR(OBRIX_FIS.PKG_APURACAO_ICMS.BUSCA_VERSAO_PGVAT(A.DATA_INICIAL), 1, 3) VERSAO_PGVAT,\n"
    "       SUBSTR(OBRIX_FIS.PKG_APURACAO_ICMS.BUSCA_VERSAO_DIEF(TRUNC(A.DATA_INICIAL)), 1, 8) VERSAO_DIEF,\n"
    "       NVL(E.GERA_REGISTRO_C197_PCAT66, 0) GERA_REGISTRO_C197_PCAT66,\n"
    "       NVL(E.GERA_REGISTRO_D197_PCAT66, 0) GERA_REGISTRO_D197_PCAT66,\n"
    "       ENT.NOME, T.CODIGO_OBRIGACAO, T.DESCRICAO DESCRICAO_OBRIGACAO_ICMS,\n"
    "       H.DESCRICAO DESCRICAO_HISTORICO_ICMS\n"
    "  FROM OBRIX_FIS.APURACAO_ICMS A\n"
    "  JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA\n"
    "  LEFT JOIN OBRIX_VEN.ENTIDADE ENT ON ENT.ID_ENTIDADE = A.ID_ENTIDADE_ESCRITORIO\n"
    "  LEFT JOIN OBRIX_FIS.TABELA_OBRIGACAO_ICMS T ON T.ID_TABELA_OBRIGACAO_ICMS = A.ID_TABELA_OBRIGACAO_ICMS\n"
    "  LEFT JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = A.ID_HISTORICO_ICMS\n"
    " WHERE A.CODIGO_EMPRESA = :codigo_empresa\n"
    "   AND A.TIPO = 'P'\n"
    "   AND NOT EXISTS (SELECT 1 FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R\n"
    "                    WHERE R.ID_APURACAO_ICMS_PARCIAL = A.ID_APURACAO_ICMS)\n"
    " ORDER BY A.DATA_INICIAL DESC";

// The columns the period list and the detail window write.
#define OBX_COLUNAS_GRAVADAS                                                                          \
    X(CODIGO_EMPRESA) X(TIPO) X(DATA_INICIAL) X(DATA_FINAL) X(ANO) X(MES) X(UF) X(TIPO_ESCRITURACAO)  \
    X(NUMERO_RECIBO_ANTERIOR) X(NOME_CONTADOR) X(CPF_CONTADOR) X(CRC_CONTADOR) X(ID_ENTIDADE_ESCRITORIO) \
    X(ATIVIDADE_PREPONDERANTE) X(EFD_CLAS_ESTAB_IND) X(GERA_BLOCO_1400) X(GERA_BLOCO_K)                \
    X(BLOCO_K_COMPLETO) X(TIPO_DOC_BLOCO_K) X(UTILIZA_DATA_AVERBACAO_1100)                             \
    X(CONSIDERA_NOTA_CANCELADA_1100) X(GERA_REGISTRO_C197) X(SAIDA_CREDITO_REGISTRO_E110)              \
    X(SAIDA_REGISTRO_E111) X(DEVOLUCAO_SAIDA_DEBITO_E110) X(DEVOLUCAO_SAIDA_CREDITO_E110)              \
    X(DEVOLUCAO_SAIDA_E111) X(ID_HISTORICO_ICMS) X(CODIGO_CONTA_CONTABIL) X(ID_TABELA_OBRIGACAO_ICMS)  \
    X(CODIGO_RECEITA_EFD) X(DATA_VENCIMENTO_RECOLHER) X(VALOR_SAIDA) X(VALOR_ENTRADA) X(ESTORNO_CREDITO) \
    X(ESTORNO_DEBITO) X(SALDO_CREDOR_PERIODO_ANTERIOR) X(TOTAL_DEBITO) X(TOTAL_CREDITO) X(SALDO_DEVEDOR) \
    X(DEDUCAO) X(IMPOSTO_RECOLHER) X(SALDO_CREDOR_TRANSPORTAR) X(VALOR_SAIDA_SUBST)                    \
    X(VALOR_ENTRADA_SUBST) X(USUARIO_APURACAO) X(DATA_APURACAO) X(USUARIO_FECHAMENTO) X(DATA_FECHAMENTO)

#define X(c) #c " = :" #c ", "
const char* const kSqlMainTableModify =
    "UPDATE OBRIX_FIS.APURACAO_ICMS SET " OBX_COLUNAS_GRAVADAS
    "ID_APURACAO_ICMS = :ID_APURACAO_ICMS WHERE ID_APURACAO_ICMS = :OLD_ID_APURACAO_ICMS";
#undef X
#define X(c) #c ", "
#define Y(c) ":" #c ", "
const char* const kSqlMainTableInsert =
    "INSERT INTO OBRIX_FIS.APURACAO_ICMS (" OBX_COLUNAS_GRAVADAS "ID_APURACAO_ICMS) VALUES ("
#undef X
#define X(c) ":" #c ", "
    OBX_COLUNAS_GRAVADAS ":ID_APURACAO_ICMS)";
#undef X
#undef Y
const char* const kSqlMainTableDelete =
    "DELETE FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = :OLD_ID_APURACAO_ICMS";

// Own-operations ICMS lines of the period: the assessment's and its partials', copies of a
// partial's line left out. `cond` classifies by the history H and the line I.
#define OBX_LINHAS_ICMS(cond)                                                                          \
    "(SELECT NVL(SUM(I.VALOR), 0) FROM OBRIX_FIS.APURACAO_ICMS_ITEM I, OBRIX_FIS.HISTORICO_ICMS H "    \
    "WHERE H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS AND I.ID_APURACAO_ICMS_ITEM_PARCIAL IS NULL "      \
    "AND (I.ID_APURACAO_ICMS = :ID_APURACAO OR I.ID_APURACAO_ICMS IN (SELECT R.ID_APURACAO_ICMS_PARCIAL " \
    "FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R WHERE R.ID_APURACAO_ICMS_PRINCIPAL = :ID_APURACAO)) "  \
    "AND " cond ")"
#define OBX_LINHAS_IPI(cond)                                                                           \
    "(SELECT NVL(SUM(I.VALOR), 0) FROM OBRIX_FIS.APURACAO_IPI_ITEM I, OBRIX_FIS.HISTORICO_IPI H "      \
    "WHERE H.ID_HISTORICO_IPI = I.ID_HISTORICO_IPI "                                                   \
    "AND (I.ID_APURACAO_IPI = :ID_APURACAO OR I.ID_APURACAO_IPI IN (SELECT R.ID_APURACAO_ICMS_PARCIAL " \
    "FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R WHERE R.ID_APURACAO_ICMS_PRINCIPAL = :ID_APURACAO)) "  \
    "AND " cond ")"
#define OBX_CLASSE(tipo, estorno) "H.TIPO = '" tipo "' AND NVL(H.ESTORNO, 0) = " estorno
// The sum of `coluna` over the period's outgoing (issue date) or incoming (entry date)
// invoices of the company's group; a cancelled or denied document carries no tax.
#define OBX_SOMA_SAIDAS(coluna)                                                                              \
    "(SELECT NVL(SUM(S." coluna "), 0) FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS S WHERE S.DATA_EMISSAO BETWEEN "     \
    ":DATA_INICIAL AND :DATA_FINAL AND S.CODIGO_EMPRESA IN " OBX_GRUPO_EMPRESAS(":CODIGO_EMPRESA")               \
    " AND NVL(S.SITUACAO_NFE, 'A') NOT IN ('C', 'G'))"
#define OBX_SOMA_ENTRADAS(coluna)                                                                            \
    "(SELECT NVL(SUM(N." coluna "), 0) FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS N WHERE N.DATA_SAIDA_ENTRADA BETWEEN " \
    ":DATA_INICIAL AND :DATA_FINAL AND N.CODIGO_EMPRESA IN " OBX_GRUPO_EMPRESAS(":CODIGO_EMPRESA")               \
    " AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G'))"

// Own-operations totals. Per the E110 rules the tax to pay is the debit balance less the
// deductions, never below 0, and the credit carried forward is the excess of credits over
// debits (deductions never add to it). IPI: the same, the tax to pay never below 0.
const char* const kSqlQryResumo =
    "SELECT B.*,\n"
    "       B.VALOR_IMPOSTO_ICMS_DEBITO + B.OUTROS_DEBITOS_ICMS + B.ESTORNOS_CREDITO_ICMS TOTAL_DEBITO_IMPOSTO_ICMS,\n"
    "       B.VALOR_IMPOSTO_ICMS_CREDITO + B.OUTROS_CREDITO_ICMS + B.ESTORNOS_DEBITO_ICMS SUBTOTAL_ICMS,\n"
    "       B.VALOR_IMPOSTO_ICMS_CREDITO + B.OUTROS_CREDITO_ICMS + B.ESTORNOS_DEBITO_ICMS + B.SALDO_CREDOR_ICMS\n"
    "         TOTAL_CREDITO_IMPOSTO_ICMS,\n"
    "       GREATEST(B.RES_ICMS, 0) SALDO_DEVEDOR_ICMS,\n"
    "       GREATEST(-B.RES_ICMS, 0) SALDOCR_TRANS_SEGUINTE_ICMS,\n"
    "       GREATEST(GREATEST(B.RES_ICMS, 0) - B.DEDUCAO_ICMS, 0) IMPOSTO_RECOLHER_ICMS,\n"
    "       0 DEVOLUCAO_ICMS,\n"
    "       B.VALOR_IMPOSTO_IPI_DEBITO + B.OUTROS_DEBITOS_IPI + B.ESTORNOS_CREDITO_IPI TOTAL_DEBITO_IMPOSTO_IPI,\n"
    "       B.VALOR_IMPOSTO_IPI_CREDITO + B.OUTROS_CREDITO_IPI + B.ESTORNOS_DEBITO_IPI SUBTOTAL_IPI,\n"
    "       B.VALOR_IMPOSTO_IPI_CREDITO + B.OUTROS_CREDITO_IPI + B.ESTORNOS_DEBITO_IPI + B.SALDO_CREDOR_IPI\n"
    "         TOTAL_CREDITO_IMPOSTO_IPI,\n"
    "       GREATEST(B.RES_IPI, 0) SALDO_DEVEDOR_IPI,\n"
    "       GREATEST(-B.RES_IPI, 0) SALDOCR_TRANS_SEGUINTE_IPI,\n"
    "       GREATEST(GREATEST(B.RES_IPI, 0) - B.DEDUCAO_IPI, 0) IMPOSTO_RECOLHER_IPI,\n"
    "       0 DEVOLUCAO_IPI\n"
    "  FROM (SELECT C.*,\n"
    "               (C.VALOR_IMPOSTO_ICMS_DEBITO + C.OUTROS_DEBITOS_ICMS + C.ESTORNOS_CREDITO_ICMS)\n"
    "             - (C.VALOR_IMPOSTO_ICMS_CREDITO + C.OUTROS_CREDITO_ICMS + C.ESTORNOS_DEBITO_ICMS + C.SALDO_CREDOR_ICMS)\n"
    "                 RES_ICMS,\n"
    "               (C.VALOR_IMPOSTO_IPI_DEBITO + C.OUTROS_DEBITOS_IPI + C.ESTORNOS_CREDITO_IPI)\n"
    "             - (C.VALOR_IMPOSTO_IPI_CREDITO + C.OUTROS_CREDITO_IPI + C.ESTORNOS_DEBITO_IPI + C.SALDO_CREDOR_IPI)\n"
    "                 RES_IPI\n"
    "          FROM (SELECT\n"
    "  " OBX_SOMA_SAIDAS("VALOR_ICMS") " VALOR_IMPOSTO_ICMS_DEBITO,\n"
    "  " OBX_LINHAS_ICMS(OBX_CLASSE("D", "0") " AND NVL(I.ORIGEM, 'M') <> 'F' AND NVL(H.EXTRA_APURACAO, 0) = 0") " OUTROS_DEBITOS_ICMS,\n"
    "  " OBX_LINHAS_ICMS(OBX_CLASSE("C", "1")) " ESTORNOS_CREDITO_ICMS,\n"
    "  " OBX_SOMA_ENTRADAS("VALOR_ICMS") " VALOR_IMPOSTO_ICMS_CREDITO,\n"
    "  " OBX_LINHAS_ICMS(OBX_CLASSE("C", "0")) " OUTROS_CREDITO_ICMS,\n"
    "  " OBX_LINHAS_ICMS(OBX_CLASSE("D", "1")) " ESTORNOS_DEBITO_ICMS,\n"
    "  NVL((SELECT MAX(NVL(P.SALDO_CREDOR_TRANSPORTAR, 0)) FROM OBRIX_FIS.APURACAO_ICMS P\n"
    "        WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.TIPO = 'P'\n"
    "          AND TRUNC(P.DATA_INICIAL) = TRUNC(ADD_MONTHS(:DATA_INICIAL, -1))\n"
    "          AND NOT EXISTS (SELECT 1 FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R\n"
    "                           WHERE R.ID_APURACAO_ICMS_PARCIAL = P.ID_APURACAO_ICMS)), 0) SALDO_CREDOR_ICMS,\n"
    "  " OBX_LINHAS_ICMS(OBX_CLASSE("E", "0") " AND I.ORIGEM IS NOT NULL AND I.ORIGEM <> 'U'") " DEDUCAO_ICMS,\n"
    "  " OBX_LINHAS_ICMS("NVL(I.ORIGEM, 'M') IN ('F', 'U', 'M') AND (H.TIPO = 'D' OR NVL(I.ORIGEM, 'M') = 'U')"
                         " AND NVL(H.ESTORNO, 0) = 0 AND NVL(H.EXTRA_APURACAO, 0) = 1") " DEBITOS_EXTRA_APURACAO,\n"
    "  " OBX_SOMA_SAIDAS("VLR_IPI_ITEM") " VALOR_IMPOSTO_IPI_DEBITO,\n"
    "  " OBX_LINHAS_IPI(OBX_CLASSE("D", "0")) " OUTROS_DEBITOS_IPI,\n"
    "  " OBX_LINHAS_IPI(OBX_CLASSE("C", "1")) " ESTORNOS_CREDITO_IPI,\n"
    "  " OBX_SOMA_ENTRADAS("VLR_IPI_ITEM") " VALOR_IMPOSTO_IPI_CREDITO,\n"
    "  " OBX_LINHAS_IPI(OBX_CLASSE("C", "0")) " OUTROS_CREDITO_IPI,\n"
    "  " OBX_LINHAS_IPI(OBX_CLASSE("D", "1")) " ESTORNOS_DEBITO_IPI,\n"
    "  NVL((SELECT MAX(NVL(P.SALDO_CREDOR_TRANSPORTAR, 0)) FROM OBRIX_FIS.APURACAO_IPI P\n"
    "        WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
    "          AND TRUNC(P.DATA_INICIAL) = TRUNC(ADD_MONTHS(:DATA_INICIAL, -1))), 0) SALDO_CREDOR_IPI,\n"
    "  " OBX_LINHAS_IPI(OBX_CLASSE("E", "0")) " DEDUCAO_IPI\n"
    "                  FROM DUAL) C) B";

#define OBX_LINHAS_ST(cond)                                                                           \
    "(SELECT NVL(SUM(I.VALOR), 0) FROM OBRIX_FIS.APURACAO_ICMS_ST_ITEM I, OBRIX_FIS.HISTORICO_ICMS H " \
    "WHERE H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS AND I.ID_APURACAO_ICMS_ST = S.ID_APURACAO_ICMS_ST " \
    "AND " cond ")"

// Per state; the tax to pay never below 0 (the deductions cannot exceed the debit balance).
const char* const kSqlResumoIcmsST =
    "SELECT B.*,\n"
    "       B.VALOR_IMPOSTO_ICMS_CREDITO + B.ESTORNOS_DEBITO_ICMS + B.OUTROS_CREDITO_ICMS + B.DEVOLUCAO_ICMS SUBTOTAL_ICMS,\n"
    "       B.VALOR_IMPOSTO_ICMS_DEBITO + B.ESTORNOS_CREDITO_ICMS + B.OUTROS_DEBITOS_ICMS TOTAL_DEBITO_IMPOSTO_ICMS,\n"
    "       B.VALOR_IMPOSTO_ICMS_CREDITO + B.ESTORNOS_DEBITO_ICMS + B.OUTROS_CREDITO_ICMS + B.SALDO_CREDOR_ICMS\n"
    "         + B.DEVOLUCAO_ICMS TOTAL_CREDITO_IMPOSTO_ICMS,\n"
    "       GREATEST(B.RES - B.DEDUCAO_ICMS, 0) * (CASE WHEN B.RES > 0 THEN 1 ELSE 0 END) IMPOSTO_RECOLHER_ICMS,\n"
    "       GREATEST(B.RES, 0) SALDO_DEVEDOR_ICMS,\n"
    "       GREATEST(-B.RES, 0) SALDOCR_TRANS_SEGUINTE_ICMS\n"
    "  FROM (SELECT C.*,\n"
    "               (C.VALOR_IMPOSTO_ICMS_DEBITO + C.ESTORNOS_CREDITO_ICMS + C.OUTROS_DEBITOS_ICMS)\n"
    "             - (C.VALOR_IMPOSTO_ICMS_CREDITO + C.ESTORNOS_DEBITO_ICMS + C.OUTROS_CREDITO_ICMS + C.SALDO_CREDOR_ICMS\n"
    "                + C.DEVOLUCAO_ICMS) RES\n"
    "          FROM (SELECT S.ID_APURACAO_ICMS, S.ID_APURACAO_ICMS_ST, S.UF, S.ID_TABELA_OBRIGACAO_ICMS,\n"
    "                       S.CODIGO_RECEITA_EFD, S.DATA_VENCIMENTO_RECOLHER,\n"
    "                       NVL(S.VALOR_SAIDA, 0) VALOR_IMPOSTO_ICMS_DEBITO,\n"
    "                       " OBX_LINHAS_ST(OBX_CLASSE("D", "0")) " OUTROS_DEBITOS_ICMS,\n"
    "                       " OBX_LINHAS_ST(OBX_CLASSE("C", "1")) " ESTORNOS_CREDITO_ICMS,\n"
    "                       NVL(S.VALOR_ENTRADA, 0) VALOR_IMPOSTO_ICMS_CREDITO,\n"
    "                       " OBX_LINHAS_ST(OBX_CLASSE("D", "1")) " ESTORNOS_DEBITO_ICMS,\n"
    "                       " OBX_LINHAS_ST(OBX_CLASSE("C", "0")) " OUTROS_CREDITO_ICMS,\n"
    "                       NVL(S.SALDO_CREDOR_PERIODO_ANTERIOR, 0) SALDO_CREDOR_ICMS,\n"
    "                       " OBX_LINHAS_ST(OBX_CLASSE("E", "0")) " DEDUCAO_ICMS,\n"
    "                       NVL(S.VALOR_DEVOLUCAO_ICMS_ST, 0) DEVOLUCAO_ICMS\n"
    "                  FROM OBRIX_FIS.APURACAO_ICMS_ST S\n"
    "                 WHERE S.ID_APURACAO_ICMS = :p_id_apuracao_icms) C) B\n"
    " ORDER BY B.UF";

#define OBX_LINHAS_DIFAL(cond)                                                                        \
    "(SELECT NVL(SUM(I.VALOR), 0) FROM OBRIX_FIS.APURACAO_DIFAL_ITEM I, OBRIX_FIS.HISTORICO_ICMS H "   \
    "WHERE H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS AND I.ID_APURACAO_DIFAL = D.ID_APURACAO_DIFAL "     \
    "AND " cond ")"

#define OBX_RESUMO_DIFAL(credito, constantes, origem)                                                 \
    "SELECT B.*,\n"                                                                                   \
    "       B.VALOR_IMPOSTO_DIFAL_CREDITO + B.ESTORNOS_DEBITO_DIFAL + B.OUTROS_CREDITO_DIFAL + B.DEVOLUCAO_DIFAL SUBTOTAL_DIFAL,\n" \
    "       B.VALOR_IMPOSTO_DIFAL_DEBITO + B.ESTORNOS_CREDITO_DIFAL + B.OUTROS_DEBITOS_DIFAL TOTAL_DEBITO_IMPOSTO_DIFAL,\n" \
    "       B.VALOR_IMPOSTO_DIFAL_CREDITO + B.ESTORNOS_DEBITO_DIFAL + B.OUTROS_CREDITO_DIFAL + B.SALDO_CREDOR_DIFAL\n" \
    "         + B.DEVOLUCAO_DIFAL TOTAL_CREDITO_IMPOSTO_DIFAL,\n"                                      \
    "       CASE WHEN B.IMPOSTO_RECOLHER > 0 THEN B.IMPOSTO_RECOLHER ELSE 0 END IMPOSTO_RECOLHER_DIFAL,\n" \
    "       CASE WHEN B.IMPOSTO_RECOLHER > 0 THEN B.SALDO_DEVEDOR ELSE 0 END SALDO_DEVEDOR_DIFAL,\n"  \
    "       CASE WHEN B.IMPOSTO_RECOLHER > 0 THEN 0 ELSE ABS(B.IMPOSTO_RECOLHER) END SALDOCR_TRANS_SEGUINTE_DIFAL\n" \
    "  FROM (SELECT D.ID_APURACAO_ICMS, D.ID_APURACAO_DIFAL, D.UF, D.ID_TABELA_OBRIGACAO_ICMS,\n"   \
    "               D.CODIGO_RECEITA_EFD, D.DATA_VENCIMENTO_RECOLHER,\n"                             \
    "               NVL(D.VALOR_SAIDA_DIFAL, 0) + NVL(D.VALOR_SAIDA_FCP, 0) VALOR_IMPOSTO_DIFAL_DEBITO,\n" \
    "               NVL(D." credito ", 0) VALOR_IMPOSTO_DIFAL_CREDITO,\n"                            \
    constantes                                                                                        \
    "               " OBX_LINHAS_DIFAL(OBX_CLASSE("D", "0")) " OUTROS_DEBITOS_DIFAL,\n"               \
    "               " OBX_LINHAS_DIFAL(OBX_CLASSE("C", "1")) " ESTORNOS_CREDITO_DIFAL,\n"             \
    "               " OBX_LINHAS_DIFAL(OBX_CLASSE("D", "1")) " ESTORNOS_DEBITO_DIFAL,\n"              \
    "               " OBX_LINHAS_DIFAL(OBX_CLASSE("C", "0")) " OUTROS_CREDITO_DIFAL,\n"               \
    "               " OBX_LINHAS_DIFAL(OBX_CLASSE("E", "0")) " DEDUCAO_DIFAL,\n"                      \
    "               NVL(D.SALDO_CREDOR_PERIODO_ANTERIOR, 0) SALDO_CREDOR_DIFAL,\n"                   \
    "               NVL(D.VALOR_DEVOLUCAO_DIFAL, 0) DEVOLUCAO_DIFAL,\n"                              \
    "               NVL(D.SALDO_DEVEDOR, 0) SALDO_DEVEDOR, NVL(D.IMPOSTO_RECOLHER, 0) IMPOSTO_RECOLHER\n" \
    "          FROM OBRIX_FIS.APURACAO_DIFAL D\n"                                                     \
    "         WHERE D.ID_APURACAO_ICMS = :p_id_apuracao_icms AND D.ORIGEM = '" origem "') B\n"        \
    " ORDER BY B.UF"

const char* const kSqlResumoDIFAL = OBX_RESUMO_DIFAL(
    "VALOR_ENTRADA_DIFAL",
    "               NVL(D.VALOR_SAIDA_DIFAL, 0) VALOR_SAIDA_DIFAL, NVL(D.VALOR_ENTRADA_DIFAL, 0) VALOR_ENTRADA_DIFAL,\n"
    "               0 VALOR_SAIDA_FCP, 0 VALOR_ENTRADA_FCP,\n",
    "D");
const char* const kSqlResumoFCP = OBX_RESUMO_DIFAL(
    "VALOR_ENTRADA_FCP",
    "               NVL(D.VALOR_SAIDA_FCP, 0) VALOR_SAIDA_FCP, NVL(D.VALOR_ENTRADA_FCP, 0) VALOR_ENTRADA_FCP,\n"
    "               0 VALOR_SAIDA_DIFAL, 0 VALOR_ENTRADA_DIFAL,\n",
    "F");

const char* const kSqlResumoFundersul =
    "SELECT I.DATA_VENCIMENTO, I.VALOR,\n"
    "       NVL((SELECT MAX(P.ID_TABELA_OBRIGACAO_FUNDERSUL) FROM OBRIX_FIS.PARAMETRO_LIVROS P\n"
    "             WHERE P.CODIGO_EMPRESA = A.CODIGO_EMPRESA), 90) ID_TABELA_OBRIGACAO_ICMS,\n"
    "       NVL((SELECT MAX(P.CODIGO_RECEITA_FUNDERSUL) FROM OBRIX_FIS.PARAMETRO_LIVROS P\n"
    "             WHERE P.CODIGO_EMPRESA = A.CODIGO_EMPRESA), '910') CODIGO_RECEITA_EFD,\n"
    "       0 ZERO, I.ID_APURACAO_ICMS_ITEM\n"
    "  FROM OBRIX_FIS.APURACAO_ICMS_ITEM I, OBRIX_FIS.HISTORICO_ICMS H, OBRIX_FIS.APURACAO_ICMS A\n"
    " WHERE I.ID_APURACAO_ICMS = :id_apuracao_icms AND A.ID_APURACAO_ICMS = I.ID_APURACAO_ICMS\n"
    "   AND H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS AND I.ORIGEM = 'U' AND H.EFD_GIA = 1\n"
    " ORDER BY I.ID_APURACAO_ICMS_ITEM";

const char* const kSqlResumoFundersulModify =
    "UPDATE OBRIX_FIS.APURACAO_ICMS_ITEM SET DATA_VENCIMENTO = :DATA_VENCIMENTO\n"
    " WHERE ID_APURACAO_ICMS_ITEM = :OLD_ID_APURACAO_ICMS_ITEM";

// The payment with the assessment is "A"; the stand-in's RECOLHIMENTO_FUNDEINFRA is numeric and
// holds it as 1.
const char* const kSqlResumoFundeinfra =
    "SELECT F.IDX, F.DATA_VENCIMENTO, F.VALOR, F.ZERO, F.ID_APURACAO_ICMS_ITEM FROM (\n"
    "SELECT T.*, ROW_NUMBER() OVER (ORDER BY T.IDX) NUM_LINHA FROM (\n"
    "SELECT 1 IDX, NVL(I.DATA_VENCIMENTO,\n"
    "              OBRIX_FIS.PKG_APURACAO_ICMS.CALCULA_VENCIMENTO_FUNDEINFRA(:codigo_empresa, :data_final)) DATA_VENCIMENTO,\n"
    "       SUM(I.VALOR) VALOR, 0 ZERO, MIN(I.ID_APURACAO_ICMS_ITEM) ID_APURACAO_ICMS_ITEM\n"
    "  FROM OBRIX_FIS.APURACAO_ICMS_ITEM I\n"
    " WHERE I.ID_APURACAO_ICMS = :id_apuracao_icms AND I.ORIGEM = 'I'\n"
    "   AND EXISTS (SELECT 1 FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS S, OBRIX_VEN.CATEGORIA_AJUSTES_EFD K,\n"
    "                             OBRIX_FIS.EMPRESA E, OBRIX_VEN.PARAMETROS PV\n"
    "                WHERE S.CODIGO_EMPRESA = :codigo_empresa\n"
    "                  AND S.DATA_EMISSAO BETWEEN :data_inicial AND :data_final\n"
    "                  AND NVL(S.SITUACAO_NFE, 'A') NOT IN ('C', 'G')\n"
    "                  AND K.SEQUENCIAL_CATEGORIA_PEDIDO = S.SEQUENCIAL_CATEGORIA_PEDIDO\n"
    "                  AND E.CODIGO_EMPRESA = S.CODIGO_EMPRESA AND K.UF = E.UF AND K.FINALIDADE = 'FI'\n"
    "                  AND K.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS\n"
    "                  AND K.CODIGO_AJUSTE_DOC_FISCAL = I.CODIGO_AJUSTE\n"
    "                  AND PV.CODIGO_EMPRESA = S.CODIGO_EMPRESA\n"
    "                  AND TO_CHAR(PV.RECOLHIMENTO_FUNDEINFRA) IN ('A', '1') AND PV.GERAR_CONTRIBUICAO_FUNDEINFRA = 1)\n"
    " GROUP BY NVL(I.DATA_VENCIMENTO,\n"
    "              OBRIX_FIS.PKG_APURACAO_ICMS.CALCULA_VENCIMENTO_FUNDEINFRA(:codigo_empresa, :data_final))\n"
    "UNION ALL\n"
    "SELECT 2 IDX, OBRIX_FIS.PKG_APURACAO_ICMS.CALCULA_VENCIMENTO_FUNDEINFRA(:codigo_empresa, :data_final) DATA_VENCIMENTO,\n"
    "       NULL VALOR, 0 ZERO, NULL ID_APURACAO_ICMS_ITEM FROM DUAL) T) F\n"
    " WHERE F.NUM_LINHA = 1";

const char* const kSqlTabelaObrigacaoIcms =
    "SELECT T.ID_TABELA_OBRIGACAO_ICMS, '(' || T.CODIGO_OBRIGACAO || ') - ' || T.DESCRICAO DESCRICAO_OBRIGACAO\n"
    "  FROM OBRIX_FIS.TABELA_OBRIGACAO_ICMS T\n"
    " ORDER BY T.CODIGO_OBRIGACAO, T.DESCRICAO";

const char* const kSqlClassificacaoEstabelecimento =
    "SELECT C.EFD_CLAS_ESTAB_IND, '(' || C.EFD_CLAS_ESTAB_IND || ') - ' || C.DESCRICAO DESCRICAO_CLASSIFICACAO\n"
    "  FROM OBRIX_FIS.V_EFD_CLAS_ESTABELECIMENTO C\n"
    " ORDER BY C.EFD_CLAS_ESTAB_IND, C.DESCRICAO";

#define OBX_TOTAIS(visao, data, grupo, extra)                                                          \
    "SELECT V." grupo ", NVL(SUM(V.VALOR_CONTABIL), 0) VALOR_TOTAL, NVL(SUM(V.BASE_CALCULO_ICMS), 0) BASE_CALC_ICMS,\n" \
    "       NVL(SUM(V.VALOR_ICMS), 0) VALOR_ICMS, NVL(SUM(V.VALOR_ICMS_ISENTAS), 0) VALOR_ICMS_ISENTAS,\n" \
    "       NVL(SUM(V.VALOR_ICMS_OUTRAS), 0) VALOR_ICMS_OUTRAS, NVL(SUM(V.VLR_IPI_ITEM), 0) VLR_IPI_ITEM,\n" \
    "       NVL(SUM(V.VALOR_ICMS_ST), 0) VALOR_ICMS_ST\n"                                                \
    "  FROM " visao " V\n"                                                                           \
    " WHERE V." data " BETWEEN :DATA_INICIAL AND :DATA_FINAL\n"                                      \
    "   AND V.CODIGO_EMPRESA IN " OBX_GRUPO_EMPRESAS(":CODIGO_EMPRESA") "\n"                          \
    extra                                                                                             \
    " GROUP BY V." grupo "\n"                                                                        \
    " ORDER BY V." grupo

// A cancelled or denied document carries no tax: every total leaves it out.
#define OBX_SEM_CANCELADAS "   AND NVL(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')\n"
const char* const kSqlUfSaida = OBX_TOTAIS("OBRIX_FIS.V_NOTA_SAIDA_ICMS", "DATA_EMISSAO", "UF", OBX_SEM_CANCELADAS);
const char* const kSqlCfopSaida = OBX_TOTAIS("OBRIX_FIS.V_NOTA_SAIDA_ICMS", "DATA_EMISSAO", "CFOP", OBX_SEM_CANCELADAS);
const char* const kSqlUfEntrada =
    OBX_TOTAIS("OBRIX_FIS.V_NOTA_ENTRADA_ICMS", "DATA_SAIDA_ENTRADA", "UF", OBX_SEM_CANCELADAS);
const char* const kSqlCfopEntrada =
    OBX_TOTAIS("OBRIX_FIS.V_NOTA_ENTRADA_ICMS", "DATA_SAIDA_ENTRADA", "CFOP", OBX_SEM_CANCELADAS);


// --- Portaria CAT 66 comparison ---------------------------------------------------------------

// The GIA half counts the documents a GIA declaration counts.
#define OBX_GIA_FILTRO(data, extraUf)                                                                 \
    " WHERE V." data " BETWEEN :DATA_INICIAL AND :DATA_FINAL\n"                                      \
    "   AND V.CODIGO_EMPRESA IN " OBX_GRUPO_EMPRESAS(":CODIGO_EMPRESA") "\n"                          \
    "   AND ES.UF = V.UF AND V.CFOP IS NOT NULL AND NVL(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')\n"    \
    "   AND ((NVL(V.UF_EMPRESA, ' ') <> 'SP' AND V.CFOP NOT IN (1602, 5602, 5927))\n"                 \
    "        OR (V.UF_EMPRESA = 'SP' AND V.CFOP NOT IN (1602, 5602)))\n"                              \
    "   AND (NOT ((V.CFOP > 2000 AND V.CFOP < 3000) OR (V.CFOP > 6000 AND V.CFOP < 7000))\n"          \
    "        OR NVL(ES.CODIGO_UF_GIA, ' ') NOT IN ('09', '11', '26')" extraUf ")\n"

#define OBX_CHAVE_CAT(data)                                                                          \
    "V.CODIGO_EMPRESA, V.ID_NOTA_FISCAL, V.DOCUMENTO, V.SERIE, " data                                  \
    "LPAD(TRIM(V.CST_ICMS), 3, '0') CST_ICMS, LPAD(TRUNC(V.CFOP), 4, '0') CFOP, NVL(V.ALIQUOTA_ICMS, 0) ALIQUOTA_ICMS"
#define OBX_GRUPO_CAT(data)                                                                          \
    " GROUP BY V.CODIGO_EMPRESA, V.ID_NOTA_FISCAL, V.DOCUMENTO, V.SERIE, " data                         \
    "LPAD(TRIM(V.CST_ICMS), 3, '0'), LPAD(TRUNC(V.CFOP), 4, '0'), NVL(V.ALIQUOTA_ICMS, 0)\n"

#define OBX_CAT_FINAL(chaves, ajuste)                                                                \
    "SELECT Z.*, SUM(Z.PORTARIA_CAT) OVER () EXITE_C197_D197,\n"                                      \
    "       CASE WHEN Z.PORTARIA_CAT <> 0 THEN 'Sim' ELSE 'Não' END DIVERGENCIA_PORTARIA_CAT\n"        \
    "  FROM (SELECT Y.*, (SELECT COUNT(*) FROM OBRIX_NFE.NOTA_FISCAL_AJUSTE A\n"                      \
    "                     WHERE A.CFOP = TO_NUMBER(Y.CFOP) AND A.CST = Y.CST_ICMS\n"                     \
    "                       AND A.ID_NOTA_FISCAL = Y.ID_NOTA_FISCAL) PORTARIA_CAT\n"                    \
    "          FROM (SELECT " chaves ",\n"                                                           \
    "                       SUM(X.VALOR_CONTABIL) VALOR_CONTABIL, SUM(X.BASE_CALCULO_GIA) BASE_CALCULO_GIA,\n" \
    "                       SUM(X.VALOR_ICMS_GIA) VALOR_ICMS_GIA, SUM(X.VALOR_ICMS_ISENTAS_GIA) VALOR_ICMS_ISENTAS_GIA,\n" \
    "                       SUM(X.OUTRAS_GIA) OUTRAS_GIA, SUM(X.IMP_RET_SUBSTITUTO_ST_GIA) IMP_RET_SUBSTITUTO_ST_GIA,\n" \
    "                       SUM(X.VALOR_ICMS_ST_SUBSTITUIDO_GIA) VALOR_ICMS_ST_SUBSTITUIDO_GIA,\n"   \
    "                       SUM(X.VALOR_IPI_GIA) " ajuste ",\n"                                       \
    "                       SUM(X.BASE_CALCULO_ICMS) BASE_CALCULO_ICMS, SUM(X.VALOR_ICMS) VALOR_ICMS,\n" \
    "                       SUM(X.BASE_CALCULO_ICMS_ST) BASE_CALCULO_ICMS_ST, SUM(X.VALOR_ICMS_ST) VALOR_ICMS_ST,\n" \
    "                       SUM(X.VLR_IPI_ITEM) VLR_IPI_ITEM"

const char* const kSqlDebitoPortariaCAT =
    OBX_CAT_FINAL("X.CODIGO_EMPRESA, X.ID_NOTA_FISCAL, X.DOCUMENTO, X.SERIE, X.DATA_SAIDA_ENTRADA, X.CST_ICMS, X.CFOP,"
                  " X.ALIQUOTA_ICMS", "VALOR_IPI_OUTROS_GIA")
    ", SUM(X.VALOR_REDUCAO) VALOR_REDUCAO\n"
    "  FROM (SELECT " OBX_CHAVE_CAT("V.DATA_SAIDA_ENTRADA, ") ",\n"
    "               NVL(SUM(V.VALOR_CONTABIL), 0) VALOR_CONTABIL, NVL(SUM(V.BASE_CALCULO_ICMS), 0) BASE_CALCULO_GIA,\n"
    "               NVL(SUM(V.VALOR_ICMS), 0) VALOR_ICMS_GIA, NVL(SUM(V.VALOR_ICMS_ISENTAS), 0) VALOR_ICMS_ISENTAS_GIA,\n"
    "               NVL(SUM(V.VALOR_ICMS_OUTRAS), 0) OUTRAS_GIA, NVL(SUM(V.VALOR_ICMS_ST), 0) IMP_RET_SUBSTITUTO_ST_GIA,\n"
    "               0 VALOR_ICMS_ST_SUBSTITUIDO_GIA, NVL(SUM(V.VLR_IPI_ITEM), 0) VALOR_IPI_GIA,\n"
    "               0 BASE_CALCULO_ICMS, 0 VALOR_ICMS, 0 BASE_CALCULO_ICMS_ST, 0 VALOR_ICMS_ST, 0 VLR_IPI_ITEM, 0 VALOR_REDUCAO\n"
    "          FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V, OBRIX_MAT.ESTADO ES\n"
    OBX_GIA_FILTRO("DATA_EMISSAO", "")
    "           AND NVL(V.ISENTA_VALOR_CONTABIL, 0) <> 1\n"
    OBX_GRUPO_CAT("V.DATA_SAIDA_ENTRADA, ")
    "        HAVING NVL(SUM(V.VALOR_CONTABIL), 0) + NVL(SUM(V.BASE_CALCULO_ICMS), 0) + NVL(SUM(V.VALOR_ICMS), 0)\n"
    "             + NVL(SUM(V.VALOR_ICMS_ISENTAS), 0) + NVL(SUM(V.VALOR_ICMS_OUTRAS), 0) + NVL(SUM(V.VALOR_ICMS_ST), 0)\n"
    "             + NVL(SUM(V.VLR_IPI_ITEM), 0) <> 0\n"
    "        UNION ALL\n"
    "        SELECT " OBX_CHAVE_CAT("V.DATA_SAIDA_ENTRADA, ") ",\n"
    "               0, 0, 0, 0, 0, 0, 0, 0,\n"
    "               NVL(SUM(V.BASE_CALCULO_ICMS), 0), NVL(SUM(V.VALOR_ICMS), 0), NVL(SUM(V.BASE_CALCULO_ICMS_ST), 0),\n"
    "               NVL(SUM(V.VALOR_ICMS_ST), 0), NVL(SUM(V.VLR_IPI_ITEM), 0), NVL(SUM(V.VALOR_REDUCAO_BASE_CALCULO), 0)\n"
    "          FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V\n"
    "         WHERE V.DATA_SAIDA_ENTRADA BETWEEN :DATA_INICIAL AND :DATA_FINAL\n"
    "           AND V.CODIGO_EMPRESA IN " OBX_GRUPO_EMPRESAS(":CODIGO_EMPRESA") "\n"
    "           AND NVL(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')\n"
    OBX_GRUPO_CAT("V.DATA_SAIDA_ENTRADA, ")
    "       ) X\n"
    " GROUP BY X.CODIGO_EMPRESA, X.ID_NOTA_FISCAL, X.DOCUMENTO, X.SERIE, X.DATA_SAIDA_ENTRADA, X.CST_ICMS, X.CFOP, X.ALIQUOTA_ICMS) Y) Z\n"
    " ORDER BY Z.CODIGO_EMPRESA, Z.CST_ICMS, Z.CFOP, Z.DOCUMENTO";

const char* const kSqlCreditoPortariaCAT =
    OBX_CAT_FINAL("X.CODIGO_EMPRESA, X.ID_NOTA_FISCAL, X.DOCUMENTO, X.SERIE, X.CST_ICMS, X.CFOP, X.ALIQUOTA_ICMS",
                  "VALOR_IPI_OUTRAS_GIA")
    ", SUM(X.VALOR_REDUCAO_BASE_CALCULO) VALOR_REDUCAO_BASE_CALCULO,\n"
    "                       SUM(X.BASE_CALCULO_DESONERACAO_ICMS) BASE_CALCULO_DESONERACAO_ICMS,\n"
    "                       SUM(X.VALOR_DESONERACAO) VALOR_DESONERACAO\n"
    "  FROM (SELECT " OBX_CHAVE_CAT("") ",\n"
    "               NVL(SUM(V.VALOR_CONTABIL), 0) VALOR_CONTABIL, NVL(SUM(V.BASE_CALCULO_ICMS), 0) BASE_CALCULO_GIA,\n"
    "               NVL(SUM(V.VALOR_ICMS), 0) VALOR_ICMS_GIA, NVL(SUM(V.VALOR_ICMS_ISENTAS), 0) VALOR_ICMS_ISENTAS_GIA,\n"
    "               NVL(SUM(V.VALOR_ICMS_OUTRAS_GIA), 0) - NVL(SUM(V.VALOR_IPI_OUTRAS_GIA), 0) OUTRAS_GIA,\n"
    "               NVL(SUM(V.VALOR_ICMS_ST), 0) IMP_RET_SUBSTITUTO_ST_GIA,\n"
    "               NVL(SUM(V.VALOR_ICMS_ST_SUBSTITUIDO), 0) VALOR_ICMS_ST_SUBSTITUIDO_GIA,\n"
    "               NVL(SUM(V.VALOR_IPI_OUTRAS_GIA), 0) VALOR_IPI_GIA,\n"
    "               0 BASE_CALCULO_ICMS, 0 VALOR_ICMS, 0 BASE_CALCULO_ICMS_ST, 0 VALOR_ICMS_ST, 0 VLR_IPI_ITEM,\n"
    "               0 VALOR_REDUCAO_BASE_CALCULO, 0 BASE_CALCULO_DESONERACAO_ICMS, 0 VALOR_DESONERACAO\n"
    "          FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V, OBRIX_MAT.ESTADO ES\n"
    OBX_GIA_FILTRO("DATA_SAIDA_ENTRADA",
                   "\n        OR (ES.CODIGO_UF_GIA = '26' AND V.ESPECIE = 'CTE' AND SUBSTR(TO_CHAR(V.CFOP), 1, 1) = '6')")
    OBX_GRUPO_CAT("")
    "        UNION ALL\n"
    "        SELECT " OBX_CHAVE_CAT("") ",\n"
    "               0, 0, 0, 0, 0, 0, 0, 0,\n"
    "               NVL(SUM(V.BASE_CALCULO_ICMS), 0), NVL(SUM(V.VALOR_ICMS), 0), NVL(SUM(V.BASE_CALCULO_ICMS_ST), 0),\n"
    "               NVL(SUM(CASE WHEN NVL(V.BASE_CALCULO_ICMS_ST, 0) <> 0 THEN V.VALOR_ICMS_ST ELSE 0 END), 0),\n"
    "               NVL(SUM(CASE WHEN NVL(V.ALIQUOTA_IPI, 0) <> 0 THEN V.VLR_IPI_ITEM ELSE 0 END), 0),\n"
    "               NVL(SUM(V.VALOR_REDUCAO_BASE_CALCULO), 0), NVL(SUM(V.BASE_CALCULO_DESONERACAO_ICMS), 0),\n"
    "               NVL(SUM(V.VALOR_REDUCAO_BASE_CALCULO), 0)\n"
    "                 + NVL(SUM(NVL(V.BASE_CALCULO_DESONERACAO_ICMS, 0) * NVL(V.ALIQUOTA_DESONERACAO_ICMS, 0) / 100), 0)\n"
    "          FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V\n"
    "         WHERE V.DATA_SAIDA_ENTRADA BETWEEN :DATA_INICIAL AND :DATA_FINAL\n"
    "           AND V.CODIGO_EMPRESA IN " OBX_GRUPO_EMPRESAS(":CODIGO_EMPRESA") "\n"
    "           AND NVL(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')\n"
    OBX_GRUPO_CAT("")
    "       ) X\n"
    " GROUP BY X.CODIGO_EMPRESA, X.ID_NOTA_FISCAL, X.DOCUMENTO, X.SERIE, X.CST_ICMS, X.CFOP, X.ALIQUOTA_ICMS) Y) Z\n"
    " ORDER BY Z.CODIGO_EMPRESA, Z.CST_ICMS, Z.CFOP, Z.DOCUMENTO";

#define OBX_AJUSTES_CAT(visao)                                                                        \
    "SELECT A.ID_NOTA_FISCAL_AJUSTE, A.ID_APURACAO_ICMS, A.ID_NOTA_FISCAL, V.DOCUMENTO, V.SERIE, A.CFOP, A.CST,\n" \
    "       A.TIPO_AJUSTE, A.COD_AJUSTE, A.DECRICAO, A.ALIQUOTA_ICMS, A.BASE_CALCULO_ICMS, A.VALOR_ICMS,\n"  \
    "       A.OUTROS_VALORES, A.ID_OBSERVACAO_LIVRO\n"                                                  \
    "  FROM OBRIX_NFE.NOTA_FISCAL_AJUSTE A, " visao " V\n"                                           \
    " WHERE V.ID_NOTA_FISCAL = A.ID_NOTA_FISCAL AND A.CFOP = :cfop AND A.CST = :cst\n"                \
    "   AND A.ID_NOTA_FISCAL = :id_nota_fiscal AND A.ID_APURACAO_ICMS = :id_apuracao_icms\n"          \
    " GROUP BY A.ID_NOTA_FISCAL_AJUSTE, A.ID_APURACAO_ICMS, A.ID_NOTA_FISCAL, V.DOCUMENTO, V.SERIE, A.CFOP, A.CST,\n" \
    "          A.TIPO_AJUSTE, A.COD_AJUSTE, A.DECRICAO, A.ALIQUOTA_ICMS, A.BASE_CALCULO_ICMS, A.VALOR_ICMS,\n" \
    "          A.OUTROS_VALORES, A.ID_OBSERVACAO_LIVRO\n"                                             \
    " ORDER BY A.ID_NOTA_FISCAL_AJUSTE"

const char* const kSqlDebitoPortariaC197D197 = OBX_AJUSTES_CAT("OBRIX_FIS.V_NOTA_SAIDA_ICMS");
const char* const kSqlCreditoPortariaC197D197 = OBX_AJUSTES_CAT("OBRIX_FIS.V_NOTA_ENTRADA_ICMS");

// --- Record rules ---------------------------------------------------------------------------

const char* const kMsgApuracaoFechada = "Operação não permitida! \r O Regsitro de Apuração está fechado.";

DateTime PrimeiroDiaDoMes(DateTime d) {
    const auto c = d.civil();
    return DateTime::fromCivil(c.year, c.month, 1);
}

DateTime UltimoDiaDoMes(DateTime d) {
    const auto c = d.civil();
    return DateTime::fromCivil(c.year, c.month, platform::daysInMonth(c.year, c.month));
}

bool VerificaSeDataDisponivel(Connection& c, std::int64_t empresa, DateTime data, std::optional<std::int64_t> excluir) {
    Params p;
    p.set("empresa", empresa);
    p.set("primeiro", PrimeiroDiaDoMes(data));
    p.set("ultimo", UltimoDiaDoMes(data));
    p.set("excluir", excluir ? Variant(*excluir) : Variant());
    Variant n = c.selectValue(
        "SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS T\n"
        " WHERE T.CODIGO_EMPRESA = :empresa AND T.TIPO = 'P'\n"
        "   AND (:excluir IS NULL OR T.ID_APURACAO_ICMS <> :excluir)\n"
        "   AND NOT EXISTS (SELECT 1 FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R\n"
        "                    WHERE R.ID_APURACAO_ICMS_PARCIAL = T.ID_APURACAO_ICMS\n"
        "                      AND R.ID_APURACAO_ICMS_PRINCIPAL = :excluir)\n"
        "   AND (:primeiro BETWEEN T.DATA_INICIAL AND T.DATA_FINAL\n"
        "        OR :ultimo BETWEEN T.DATA_INICIAL AND T.DATA_FINAL\n"
        "        OR T.DATA_INICIAL BETWEEN :primeiro AND :ultimo\n"
        "        OR T.DATA_FINAL BETWEEN :primeiro AND :ultimo)",
        p);
    return n.asInt64() == 0;
}

DateTime BuscaPeriodoCadastrar(Connection& c, std::int64_t empresa, DateTime hoje) {
    if (VerificaSeDataDisponivel(c, empresa, hoje)) return hoje;
    Params p;
    p.set("empresa", empresa);
    Variant ultima = c.selectValue(
        "SELECT MAX(T.DATA_INICIAL) FROM OBRIX_FIS.APURACAO_ICMS T WHERE T.CODIGO_EMPRESA = :empresa AND T.TIPO = 'P'"
        " AND NOT EXISTS (SELECT 1 FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R"
        " WHERE R.ID_APURACAO_ICMS_PARCIAL = T.ID_APURACAO_ICMS)",
        p);
    return platform::addMonths(ultima.asDateTime(), 1);
}

bool PeriodoFechadoNoBanco(Connection& c, std::int64_t idApuracao) {
    Params p;
    p.set("id", idApuracao);
    Variant n = c.selectValue(
        "SELECT COUNT(*) FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = :id\n"
        "   AND (USUARIO_FECHAMENTO IS NOT NULL OR DATA_FECHAMENTO IS NOT NULL)",
        p);
    return n.asInt64() > 0;
}

namespace {

void setIfPresent(Query& q, const char* name, const Variant& v) {
    if (auto* f = q.findField(name)) f->setValue(v);
}

bool nuloOuZero(const Variant& v) { return v.isNull() || v.asFloat() == 0; }

}  // namespace

void PreencheNovoPeriodo(Connection& c, Query& row, std::int64_t empresa, DateTime hoje) {
    // New record: company, key, zero totals, type and month.
    row.fieldByName("CODIGO_EMPRESA").setValue(Variant(empresa));
    Variant id = c.selectValue("SELECT OBRIX_FIS.SQ_APURACAO_ICMS.NEXTVAL FROM DUAL");
    row.fieldByName("ID_APURACAO_ICMS").setValue(Variant(id.asInt64()));
    for (const char* col : {"VALOR_SAIDA_SUBST", "VALOR_ENTRADA_SUBST", "ESTORNO_CREDITO", "ESTORNO_DEBITO",
                            "SALDO_CREDOR_PERIODO_ANTERIOR", "DEDUCAO", "IMPOSTO_RECOLHER", "SALDO_CREDOR_TRANSPORTAR",
                            "VALOR_SAIDA", "VALOR_ENTRADA", "TOTAL_DEBITO", "TOTAL_CREDITO", "TIPO_ESCRITURACAO",
                            "SALDO_DEVEDOR", "ATIVIDADE_PREPONDERANTE"})
        row.fieldByName(col).setValue(Variant(0));
    row.fieldByName("TIPO").setValue(Variant("P"));
    const DateTime d = BuscaPeriodoCadastrar(c, empresa, hoje);
    row.fieldByName("DATA_INICIAL").setValue(Variant(PrimeiroDiaDoMes(d)));
    row.fieldByName("DATA_FINAL").setValue(Variant(UltimoDiaDoMes(d)));

    // The values the list derives per row, for the new row too (layout code, profile, flags).
    {
        Params pv;
        pv.set("empresa", empresa);
        pv.set("data", PrimeiroDiaDoMes(d));
        auto cv = c.openCursor(
            "SELECT E.PERFIL_EFD, SUBSTR(OBRIX_FIS.PKG_APURACAO_ICMS.BUSCA_VERSAO_EFD_FISCAL(:data), 1, 3),\n"
            "       E.GERA_BLOCO_1010_EFD_FISCAL, DECODE(E.GERA_BLOCO_1010_EFD_FISCAL, 1, 'Sim', 'Não'),\n"
            "       SUBSTR(OBRIX_FIS.PKG_APURACAO_ICMS.BUSCA_VERSAO_PGVAT(:data), 1, 3),\n"
            "       SUBSTR(OBRIX_FIS.PKG_APURACAO_ICMS.BUSCA_VERSAO_DIEF(:data), 1, 8),\n"
            "       NVL(E.GERA_REGISTRO_C197_PCAT66, 0), NVL(E.GERA_REGISTRO_D197_PCAT66, 0)\n"
            "  FROM OBRIX_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = :empresa",
            pv);
        if (cv.next()) {
            const char* const nomes[] = {"PERFIL_EFD", "VERSAO_EFD", "GERA_BLOCO_1010_EFD_FISCAL", "GERA_BLOCO_1010",
                                         "VERSAO_PGVAT", "VERSAO_DIEF", "GERA_REGISTRO_C197_PCAT66",
                                         "GERA_REGISTRO_D197_PCAT66"};
            for (int i = 0; i < 8; ++i) setIfPresent(row, nomes[i], cv.value(i));
        }
    }

    // After insert: the company's record 1400 switch and the option defaults.
    Params pe;
    pe.set("empresa", empresa);
    Variant g1400 = c.selectValue("SELECT GERA_BLOCO_1400 FROM OBRIX_FIS.EMPRESA WHERE CODIGO_EMPRESA = :empresa", pe);
    row.fieldByName("GERA_BLOCO_1400").setValue(g1400);
    const std::pair<const char*, Variant> padroes[] = {
        {"GERA_BLOCO_K", 0}, {"BLOCO_K_COMPLETO", 0}, {"TIPO_DOC_BLOCO_K", 0}, {"UTILIZA_DATA_AVERBACAO_1100", 0},
        {"EFD_CLAS_ESTAB_IND", Variant()}, {"CONSIDERA_NOTA_CANCELADA_1100", 0}, {"GERA_REGISTRO_C197", 1},
        {"SAIDA_CREDITO_REGISTRO_E110", 1}, {"SAIDA_REGISTRO_E111", 0}, {"DEVOLUCAO_SAIDA_DEBITO_E110", 1},
        {"DEVOLUCAO_SAIDA_CREDITO_E110", 1}, {"DEVOLUCAO_SAIDA_E111", 1}};
    for (const auto& [col, v] : padroes) row.fieldByName(col).setValue(v);

    // What the company's latest period carries over (the company's 1400 switch stays).
    auto cur = c.openCursor(
        "SELECT A.ATIVIDADE_PREPONDERANTE, A.NOME_CONTADOR, A.CPF_CONTADOR, A.CRC_CONTADOR, A.ID_ENTIDADE_ESCRITORIO,\n"
        "       A.GERA_REGISTRO_C197, A.SAIDA_CREDITO_REGISTRO_E110, A.SAIDA_REGISTRO_E111,\n"
        "       A.DEVOLUCAO_SAIDA_DEBITO_E110, A.DEVOLUCAO_SAIDA_CREDITO_E110, A.ID_HISTORICO_ICMS,\n"
        "       H.DESCRICAO, A.DEVOLUCAO_SAIDA_E111, ENT.NOME\n"
        "  FROM OBRIX_FIS.APURACAO_ICMS A\n"
        "  LEFT JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = A.ID_HISTORICO_ICMS\n"
        "  LEFT JOIN OBRIX_VEN.ENTIDADE ENT ON ENT.ID_ENTIDADE = A.ID_ENTIDADE_ESCRITORIO\n"
        " WHERE A.CODIGO_EMPRESA = :empresa AND A.TIPO = 'P'\n"
        "   AND NOT EXISTS (SELECT 1 FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R\n"
        "                    WHERE R.ID_APURACAO_ICMS_PARCIAL = A.ID_APURACAO_ICMS)\n"
        " ORDER BY A.DATA_INICIAL DESC",
        pe);
    if (!cur.next()) return;
    row.fieldByName("ATIVIDADE_PREPONDERANTE").setValue(cur.value(0));
    row.fieldByName("NOME_CONTADOR").setValue(cur.value(1));
    row.fieldByName("CPF_CONTADOR").setValue(cur.value(2).isNull() ? Variant() : Variant(cur.value(2).asFloat()));
    row.fieldByName("CRC_CONTADOR").setValue(cur.value(3));
    if (!nuloOuZero(cur.value(4))) {
        row.fieldByName("ID_ENTIDADE_ESCRITORIO").setValue(cur.value(4));
        setIfPresent(row, "NOME", cur.value(13));
    }
    row.fieldByName("GERA_REGISTRO_C197").setValue(cur.value(5));
    row.fieldByName("SAIDA_CREDITO_REGISTRO_E110").setValue(cur.value(6));
    row.fieldByName("SAIDA_REGISTRO_E111").setValue(cur.value(7));
    row.fieldByName("DEVOLUCAO_SAIDA_DEBITO_E110").setValue(cur.value(8));
    row.fieldByName("DEVOLUCAO_SAIDA_CREDITO_E110").setValue(cur.value(9));
    if (!nuloOuZero(cur.value(10))) {
        row.fieldByName("ID_HISTORICO_ICMS").setValue(cur.value(10));
        setIfPresent(row, "DESCRICAO_HISTORICO_ICMS", cur.value(11));
    }
    row.fieldByName("DEVOLUCAO_SAIDA_E111").setValue(cur.value(12));
}

std::optional<Recusa> ValidaHistoricoDevolucao(Connection& c, const std::string& idTexto, std::string& descricao) {
    Params p;
    p.set("id", Variant(idTexto));
    auto cur = c.openCursor(
        "SELECT ID_HISTORICO_ICMS, DESCRICAO, CODIGO_SUBITEM, DESCRICAO_FUNDAMENTACAO_LEGAL, TIPO, ESTORNO\n"
        "  FROM OBRIX_FIS.HISTORICO_ICMS WHERE ID_HISTORICO_ICMS = :id",
        p);
    if (!cur.next())
        return Recusa{"Código Histórico " + idTexto + " inválido ou não cadastrado.", Recusa::Tipo::Aviso,
                      "DBEdt_HistoricoDevolucaoSaida"};
    const std::string desc = cur.value(1).asString();
    if (cur.value(4).asString() != "D")
        return Recusa{"Atenção! O Histórico \"" + desc + "\" Não é do tipo \"Débito\".", Recusa::Tipo::Aviso, ""};
    if (cur.value(5).asFloat() > 0)
        return Recusa{"Atenção! O Histórico \"" + desc + "\" Não pode ser do tipo \"Estorno\".", Recusa::Tipo::Aviso, ""};
    descricao = desc;
    return std::nullopt;
}

std::optional<Recusa> ValidaPeriodo(Connection& c, Query& row, bool inserindo, bool geraBlocoK) {
    const DateTime inicio = row.fieldByName("DATA_INICIAL").asDateTime();
    row.fieldByName("ANO").setValue(Variant(inicio.year()));
    row.fieldByName("MES").setValue(Variant(inicio.month()));

    auto& classe = row.fieldByName("EFD_CLAS_ESTAB_IND");
    const Variant atividade = row.fieldByName("ATIVIDADE_PREPONDERANTE").value();
    const bool industrial = atividade.isNull() || atividade.asInteger() == 0;
    const platform::db::Field* versao = row.findField("VERSAO_EFD");
    if (!classe.isNull() && !industrial)
        classe.setValue(Variant());
    else if (industrial && versao && versao->asString() == "014" && classe.isNull())
        return Recusa{"A Classificação Estabecimento não foi informada. Por favor verifique!", Recusa::Tipo::Informacao,
                      "cmbClassificacaoEstabelecimento"};

    const Variant escritorio = row.fieldByName("ID_ENTIDADE_ESCRITORIO").value();
    if (!escritorio.isNull()) {
        Params p;
        p.set("id", Variant(escritorio.asInt64()));
        if (c.selectValue("SELECT COUNT(*) FROM OBRIX_MAT.FORNECEDOR WHERE ID_ENTIDADE = :id AND SITUACAO = 'A'", p)
                .asInt64() == 0)
            return Recusa{"Escritório de Contabilidade não cadastrado como fornecedor. Por favor verifique!",
                          Recusa::Tipo::Informacao, "edtEscritorioContabilidade"};
    }

    // The month overlap is checked on every save, the row itself left out.
    std::optional<std::int64_t> proprio;
    if (!inserindo) proprio = row.fieldByName("ID_APURACAO_ICMS").asInt64();
    if (!VerificaSeDataDisponivel(c, row.fieldByName("CODIGO_EMPRESA").asInt64(), inicio, proprio))
        return Recusa{"Existem apurações no período informado, Verifique!", Recusa::Tipo::Informacao, "dtpDataInicial"};

    if (row.fieldByName("CRC_CONTADOR").isNull())
        return Recusa{"É obrigatório informar o crc do contador! Verifique!", Recusa::Tipo::Informacao, "DBEdit4"};

    row.fieldByName("GERA_BLOCO_K").setValue(Variant(geraBlocoK ? 1 : 0));

    if (row.fieldByName("DEVOLUCAO_SAIDA_DEBITO_E110").asFloat() == 1 &&
        row.fieldByName("DEVOLUCAO_SAIDA_CREDITO_E110").asFloat() == 1) {
        std::string id = row.fieldByName("ID_HISTORICO_ICMS").asString();
        while (!id.empty() && id.back() == ' ') id.pop_back();
        while (!id.empty() && id.front() == ' ') id.erase(id.begin());
        if (id.empty())
            return Recusa{"O Histórico da Devoluções de Saída deve ser informado.", Recusa::Tipo::Aviso,
                          "DBEdt_HistoricoDevolucaoSaida"};
        std::string descricao;
        if (auto r = ValidaHistoricoDevolucao(c, id, descricao)) return r;
        setIfPresent(row, "DESCRICAO_HISTORICO_ICMS", Variant(descricao));
    }
    return std::nullopt;
}

void ExcluiApuracao(Connection& c, std::int64_t idApuracao) {
    const bool propria = !c.inTransaction();
    if (propria) c.startTransaction();
    try {
        ExcluiDependentesApuracao(c, idApuracao);
        Params p;
        p.set("id", idApuracao);
        c.execute("DELETE FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = :id", p);
        if (propria) c.commit();
    } catch (...) {
        if (propria) c.rollback();
        throw;
    }
}

void ExcluiDependentesApuracao(Connection& c, std::int64_t idApuracao) {
    if (PeriodoFechadoNoBanco(c, idApuracao)) throw platform::Error(kMsgApuracaoFechada);
    {
        Params p;
        p.set("id", idApuracao);
        // The period and its partial assessments, deepest children first.
        static const char* const kApuracoes =
            "(SELECT :id FROM DUAL UNION SELECT R.ID_APURACAO_ICMS_PARCIAL FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R"
            " WHERE R.ID_APURACAO_ICMS_PRINCIPAL = :id)";
        const std::string itens =
            fmt::format("(SELECT I.ID_APURACAO_ICMS_ITEM FROM OBRIX_FIS.APURACAO_ICMS_ITEM I WHERE I.ID_APURACAO_ICMS IN {})",
                        kApuracoes);
        const std::string sqls[] = {
            fmt::format("DELETE FROM OBRIX_FIS.HISTORICO_ICMS_DOC_ITENS WHERE ID_HISTORICO_ICMS_DOC IN "
                        "(SELECT D.ID_HISTORICO_ICMS_DOC FROM OBRIX_FIS.HISTORICO_ICMS_DOC D WHERE D.ID_APURACAO_ICMS_ITEM IN {})",
                        itens),
            fmt::format("DELETE FROM OBRIX_FIS.HISTORICO_ICMS_DOC WHERE ID_APURACAO_ICMS_ITEM IN {}", itens),
            fmt::format("DELETE FROM OBRIX_FIS.HISTORICO_ICMS_INF_ADICIONAIS WHERE ID_APURACAO_ICMS_ITEM IN {}", itens),
            fmt::format("DELETE FROM OBRIX_FIS.RESSARCIMENTO WHERE ID_APURACAO_ICMS_ITEM IN {}", itens),
            fmt::format("DELETE FROM OBRIX_FIS.APURACAO_ICMS_ITEM WHERE ID_APURACAO_ICMS IN {}", kApuracoes),
            fmt::format("DELETE FROM OBRIX_FIS.APURACAO_IPI_ITEM WHERE ID_APURACAO_IPI IN {}", kApuracoes),
            fmt::format("DELETE FROM OBRIX_FIS.APURACAO_IPI WHERE ID_APURACAO_IPI IN {}", kApuracoes),
            fmt::format("DELETE FROM OBRIX_FIS.APURACAO_ICMS_ST_ITEM WHERE ID_APURACAO_ICMS_ST IN (SELECT S.ID_APURACAO_ICMS_ST "
                        "FROM OBRIX_FIS.APURACAO_ICMS_ST S WHERE S.ID_APURACAO_ICMS IN {})",
                        kApuracoes),
            fmt::format("DELETE FROM OBRIX_FIS.APURACAO_ICMS_ST WHERE ID_APURACAO_ICMS IN {}", kApuracoes),
            fmt::format("DELETE FROM OBRIX_FIS.APURACAO_DIFAL_ITEM WHERE ID_APURACAO_DIFAL IN (SELECT D.ID_APURACAO_DIFAL "
                        "FROM OBRIX_FIS.APURACAO_DIFAL D WHERE D.ID_APURACAO_ICMS IN {})",
                        kApuracoes),
            fmt::format("DELETE FROM OBRIX_FIS.APURACAO_DIFAL WHERE ID_APURACAO_ICMS IN {}", kApuracoes),
        };
        for (const auto& sql : sqls) c.execute(sql, p);
        // The partials' ids before their links go.
        std::vector<std::int64_t> parciais;
        {
            auto cur = c.openCursor(
                "SELECT ID_APURACAO_ICMS_PARCIAL FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS "
                "WHERE ID_APURACAO_ICMS_PRINCIPAL = :id", p);
            while (cur.next()) parciais.push_back(cur.value(0).asInt64());
        }
        c.execute("DELETE FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS WHERE ID_APURACAO_ICMS_PRINCIPAL = :id "
                  "OR ID_APURACAO_ICMS_PARCIAL = :id", p);
        for (auto parcial : parciais) {
            Params pp;
            pp.set("id", parcial);
            c.execute("DELETE FROM OBRIX_FIS.APURACAO_ICMS WHERE ID_APURACAO_ICMS = :id", pp);
        }
    }
}

void GravaPagamentoEstado(Connection& c, const std::string& tipo, std::int64_t idEstado, const Variant& idObrigacao,
                          const Variant& codigoReceita, const Variant& vencimento) {
    Params p;
    p.set("vencimento", vencimento.isNull() ? Variant() : Variant(vencimento.asDateTime()));
    p.set("receita", codigoReceita.isNull() ? Variant() : Variant(codigoReceita.asString()));
    p.set("obrigacao", idObrigacao.isNull() || idObrigacao.asString().empty() ? Variant() : Variant(idObrigacao.asInt64()));
    p.set("id", idEstado);
    if (tipo == "ST")
        c.execute("UPDATE OBRIX_FIS.APURACAO_ICMS_ST SET DATA_VENCIMENTO_RECOLHER = :vencimento, CODIGO_RECEITA_EFD = :receita,"
                  " ID_TABELA_OBRIGACAO_ICMS = :obrigacao WHERE ID_APURACAO_ICMS_ST = :id", p);
    else
        c.execute("UPDATE OBRIX_FIS.APURACAO_DIFAL SET DATA_VENCIMENTO_RECOLHER = :vencimento, CODIGO_RECEITA_EFD = :receita,"
                  " ID_TABELA_OBRIGACAO_ICMS = :obrigacao WHERE ID_APURACAO_DIFAL = :id", p);
}

void GravaVencimentoLinha(Connection& c, std::int64_t idItem, const Variant& vencimento) {
    Params p;
    p.set("vencimento", vencimento.isNull() ? Variant() : Variant(vencimento.asDateTime()));
    p.set("id", idItem);
    c.execute("UPDATE OBRIX_FIS.APURACAO_ICMS_ITEM SET DATA_VENCIMENTO = :vencimento WHERE ID_APURACAO_ICMS_ITEM = :id", p);
}

void GravaVencimentoFundeinfra(Connection& c, std::int64_t idApuracao, std::int64_t empresa, DateTime dataFinal,
                               const Variant& anterior, const Variant& vencimento) {
    Params p;
    p.set("vencimento", vencimento.isNull() ? Variant() : Variant(vencimento.asDateTime()));
    p.set("id", idApuracao);
    p.set("anterior", anterior.isNull() ? Variant() : Variant(anterior.asDateTime()));
    p.set("empresa", empresa);
    p.set("data_final", dataFinal);
    c.execute(
        "UPDATE OBRIX_FIS.APURACAO_ICMS_ITEM SET DATA_VENCIMENTO = :vencimento\n"
        " WHERE ID_APURACAO_ICMS = :id AND ORIGEM = 'I'\n"
        "   AND NVL(DATA_VENCIMENTO, OBRIX_FIS.PKG_APURACAO_ICMS.CALCULA_VENCIMENTO_FUNDEINFRA(:empresa, :data_final))"
        " = :anterior",
        p);
}

}  // namespace assessment
