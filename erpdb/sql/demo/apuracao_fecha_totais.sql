UPDATE OBRIX_FIS.APURACAO_ICMS A
   SET TOTAL_DEBITO = VALOR_SAIDA + ESTORNO_CREDITO +
           NVL((SELECT SUM(I.VALOR)
                  FROM OBRIX_FIS.APURACAO_ICMS_ITEM I
                  JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
                 WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
                   AND H.ESTORNO = 0
                   AND H.TIPO = 'D'
                   AND NVL(H.EXTRA_APURACAO, 0) = 0
                   AND NVL(I.ORIGEM, 'M') <> 'F'), 0)
         + NVL((SELECT SUM(J.VL_ICMS)
                  FROM OBRIX_FIS.V_AJUSTE_DOCUMENTO_ICMS J
                 WHERE J.CODIGO_EMPRESA IN (SELECT G2.CODIGO_EMPRESA FROM OBRIX_FIS.EMPRESA G1, OBRIX_FIS.EMPRESA G2
                                             WHERE G1.CODIGO_EMPRESA = A.CODIGO_EMPRESA
                                               AND TRIM(G2.CGC) = TRIM(G1.CGC)
                                               AND TRIM(G2.INSCRICAO_ESTADUAL) = TRIM(G1.INSCRICAO_ESTADUAL))
                   AND J.DATA_EFD >= TRUNC(A.DATA_INICIAL) AND J.DATA_EFD < TRUNC(A.DATA_FINAL) + 1
                   AND (J.ORIGEM <> 'CP' OR NVL(A.GERA_REGISTRO_C197, 0) = 1)
                   AND SUBSTR(J.COD_AJ, 3, 1) IN ('3', '4', '5')
                   AND SUBSTR(J.COD_AJ, 4, 1) IN ('0', '3', '4', '5', '6', '7', '8')), 0),
       TOTAL_CREDITO = VALOR_ENTRADA + ESTORNO_DEBITO + SALDO_CREDOR_PERIODO_ANTERIOR +
           NVL((SELECT SUM(I.VALOR)
                  FROM OBRIX_FIS.APURACAO_ICMS_ITEM I
                  JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
                 WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
                   AND H.ESTORNO = 0
                   AND H.TIPO = 'C'), 0)
         + NVL((SELECT SUM(J.VL_ICMS)
                  FROM OBRIX_FIS.V_AJUSTE_DOCUMENTO_ICMS J
                 WHERE J.CODIGO_EMPRESA IN (SELECT G2.CODIGO_EMPRESA FROM OBRIX_FIS.EMPRESA G1, OBRIX_FIS.EMPRESA G2
                                             WHERE G1.CODIGO_EMPRESA = A.CODIGO_EMPRESA
                                               AND TRIM(G2.CGC) = TRIM(G1.CGC)
                                               AND TRIM(G2.INSCRICAO_ESTADUAL) = TRIM(G1.INSCRICAO_ESTADUAL))
                   AND J.DATA_EFD >= TRUNC(A.DATA_INICIAL) AND J.DATA_EFD < TRUNC(A.DATA_FINAL) + 1
                   AND (J.ORIGEM <> 'CP' OR NVL(A.GERA_REGISTRO_C197, 0) = 1)
                   AND SUBSTR(J.COD_AJ, 3, 1) IN ('0', '1', '2')
                   AND SUBSTR(J.COD_AJ, 4, 1) IN ('0', '3', '4', '5', '6', '7', '8')), 0)
 WHERE A.ID_APURACAO_ICMS = :id
   AND A.DATA_FECHAMENTO IS NULL
