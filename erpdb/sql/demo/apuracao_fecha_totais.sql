/* The debit, credit and special debit totals of an open assessment: its documents' values and
   lines, and the document adjustments of its establishment group in the period (those of the
   documents :nota_de to :nota_ate, the range that holds every document of the period). */
UPDATE OBRIX_FIS.APURACAO_ICMS A
   SET (TOTAL_DEBITO, TOTAL_CREDITO, DEBITO_ESPECIAL) =
       (SELECT A.VALOR_SAIDA + A.ESTORNO_CREDITO +
                   NVL((SELECT SUM(I.VALOR)
                          FROM OBRIX_FIS.APURACAO_ICMS_ITEM I
                          JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
                         WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
                           AND H.ESTORNO = 0
                           AND H.TIPO = 'D'
                           AND NVL(H.EXTRA_APURACAO, 0) = 0
                           AND NVL(I.ORIGEM, 'M') <> 'F'), 0)
                 + NVL(SUM(CASE WHEN J.CLASSE = 'D' THEN J.VL_ICMS END), 0),
               A.VALOR_ENTRADA + A.ESTORNO_DEBITO + A.SALDO_CREDOR_PERIODO_ANTERIOR +
                   NVL((SELECT SUM(I.VALOR)
                          FROM OBRIX_FIS.APURACAO_ICMS_ITEM I
                          JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
                         WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
                           AND H.ESTORNO = 0
                           AND H.TIPO = 'C'), 0)
                 + NVL(SUM(CASE WHEN J.CLASSE = 'C' THEN J.VL_ICMS END), 0),
               /* Paid outside the assessment: its lines so marked and the documents' special debits. */
               NVL((SELECT SUM(I.VALOR)
                      FROM OBRIX_FIS.APURACAO_ICMS_ITEM I
                      JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
                     WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
                       AND H.ESTORNO = 0
                       AND (H.TIPO = 'D' OR I.ORIGEM = 'U')
                       AND NVL(H.EXTRA_APURACAO, 0) = 1), 0)
                 + NVL(SUM(CASE WHEN J.CLASSE = 'X' THEN J.VL_ICMS END), 0)
          FROM OBRIX_FIS.V_EMPRESA_ESTABELECIMENTO G
          LEFT JOIN OBRIX_FIS.V_AJUSTE_DOCUMENTO_ICMS J
            ON J.CODIGO_EMPRESA = G.CODIGO_EMPRESA
           AND J.ID_NOTA_FISCAL BETWEEN :nota_de AND :nota_ate
           AND J.DATA_EFD >= TRUNC(A.DATA_INICIAL) AND J.DATA_EFD < TRUNC(A.DATA_FINAL) + 1
           AND (J.ORIGEM <> 'CP' OR NVL(A.GERA_REGISTRO_C197, 0) = 1)
         WHERE G.CODIGO_EMPRESA_BASE = A.CODIGO_EMPRESA AND G.MESMO_ESTABELECIMENTO = 1)
 WHERE A.ID_APURACAO_ICMS = :id
   AND A.DATA_FECHAMENTO IS NULL
