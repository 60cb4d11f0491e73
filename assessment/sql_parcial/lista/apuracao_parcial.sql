/*PRG#3101*/
-- The partial assessments of a principal: every row linked to it as partial, with the state,
-- the sums of its other debits and other credits and the description of its kind. The LISTA_
-- columns are the amounts the list shows: empty for a partial never calculated (no
-- DATA_APURACAO), whose stored zeros are no figures; the row's own columns stay as stored, so a
-- save of the row writes back what it read.
SELECT B.*,
       NVL(B.VALOR_ENTRADA, 0) + B.VALOR_OUTROS_CREDITOS + NVL(B.ESTORNO_DEBITO, 0) SUBTOTAL_CREDITO,
       CASE WHEN B.DATA_APURACAO IS NOT NULL THEN B.VALOR_SAIDA END LISTA_VALOR_SAIDA,
       CASE WHEN B.DATA_APURACAO IS NOT NULL THEN B.TOTAL_DEBITO END LISTA_TOTAL_DEBITO,
       CASE WHEN B.DATA_APURACAO IS NOT NULL THEN B.VALOR_ENTRADA END LISTA_VALOR_ENTRADA,
       CASE WHEN B.DATA_APURACAO IS NOT NULL THEN B.TOTAL_CREDITO END LISTA_TOTAL_CREDITO,
       CASE WHEN B.DATA_APURACAO IS NOT NULL THEN B.SALDO_DEVEDOR END LISTA_SALDO_DEVEDOR,
       CASE WHEN B.DATA_APURACAO IS NOT NULL THEN B.DEDUCAO END LISTA_DEDUCAO,
       CASE WHEN B.DATA_APURACAO IS NOT NULL THEN B.IMPOSTO_RECOLHER END LISTA_IMPOSTO_RECOLHER
  FROM (SELECT A.*,
               R.ID_APURACAO_ICMS_PRINCIPAL,
               E.RAZAO_SOCIAL,
               NVL(TRIM(A.UF), ' <Todos>') ESTADO,
               (SELECT NVL(SUM(I.VALOR), 0)
                  FROM OBRIX_FIS.APURACAO_ICMS_ITEM I, OBRIX_FIS.HISTORICO_ICMS H
                 WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
                   AND H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
                   AND H.TIPO = 'D'
                   AND NVL(H.ESTORNO, 0) = 0) VALOR_OUTROS_DEBITOS,
               (SELECT NVL(SUM(I.VALOR), 0)
                  FROM OBRIX_FIS.APURACAO_ICMS_ITEM I, OBRIX_FIS.HISTORICO_ICMS H
                 WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
                   AND H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
                   AND H.TIPO = 'C'
                   AND NVL(H.ESTORNO, 0) = 0) VALOR_OUTROS_CREDITOS,
               DECODE(A.TIPO, 'P', 'Operações Próprias', 'S', 'Substituição Tributária') DESC_TIPO
          FROM OBRIX_FIS.APURACAO_ICMS A
          JOIN OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R ON R.ID_APURACAO_ICMS_PARCIAL = A.ID_APURACAO_ICMS
          JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA
         WHERE R.ID_APURACAO_ICMS_PRINCIPAL = :id_apuracao_icms_principal) B
 ORDER BY B.CODIGO_EMPRESA, B.ANO, B.MES, B.DATA_INICIAL
