/* Q_RegistroE520: the IPI assessment with the assessment's id summed with a row of zeros (always
   one row). A reversal counts against what it reverses: the reversal of a credit is another
   debit (VL_OD_IPI), the reversal of a debit another credit (VL_OC_IPI). */
SELECT 'E520' REG,
       SUM(X.SD_ANT) VL_SD_ANT_IPI,
       SUM(X.DEB) VL_DEB_IPI,
       SUM(X.CRED) VL_CRED_IPI,
       SUM(X.OD) VL_OD_IPI,
       SUM(X.OC) VL_OC_IPI,
       SUM(X.SC) VL_SC_IPI,
       SUM(X.SD) VL_SD_IPI
  FROM (SELECT NVL(P.SALDO_CREDOR_PERIODO_ANTERIOR, 0) SD_ANT,
               NVL(P.VALOR_SAIDA, 0) DEB,
               NVL(P.VALOR_ENTRADA, 0) CRED,
               (SELECT NVL(SUM(I.VALOR), 0) FROM OBRIX_FIS.APURACAO_IPI_ITEM I
                  JOIN OBRIX_FIS.HISTORICO_IPI H ON H.ID_HISTORICO_IPI = I.ID_HISTORICO_IPI
                 WHERE I.ID_APURACAO_IPI = P.ID_APURACAO_IPI AND H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0)
             + NVL(P.ESTORNO_CREDITO, 0) OD,
               (SELECT NVL(SUM(I.VALOR), 0) FROM OBRIX_FIS.APURACAO_IPI_ITEM I
                  JOIN OBRIX_FIS.HISTORICO_IPI H ON H.ID_HISTORICO_IPI = I.ID_HISTORICO_IPI
                 WHERE I.ID_APURACAO_IPI = P.ID_APURACAO_IPI AND H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 0)
             + NVL(P.ESTORNO_DEBITO, 0) OC,
               NVL(P.SALDO_CREDOR_TRANSPORTAR, 0) SC,
               GREATEST(NVL(P.IMPOSTO_RECOLHER, 0), 0) SD
          FROM OBRIX_FIS.APURACAO_IPI P
         WHERE P.ID_APURACAO_IPI = :id_apuracao_icms
        UNION ALL
        SELECT 0, 0, 0, 0, 0, 0, 0 FROM DUAL) X
