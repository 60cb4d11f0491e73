/* GIA: the principal assessments of the company with the period's bounds, each with
   the sums of its adjustment items of positive value by kind of history (0210: only
   histories reported in the GIA and not in the DIEF). The other debits leave out, as the
   assessment's totals do, the lines paid apart from it (the state funds' lines, origin
   "F", and the histories outside the assessment). One row per assessment, also without
   items. */
SELECT A.ID_APURACAO_ICMS, A.DATA_INICIAL, A.VALOR_SAIDA, A.VALOR_ENTRADA, A.ESTORNO_CREDITO,
       A.ESTORNO_DEBITO, A.TOTAL_DEBITO, A.TOTAL_CREDITO, A.SALDO_CREDOR_PERIODO_ANTERIOR,
       A.SALDO_DEVEDOR, A.DEDUCAO, A.IMPOSTO_RECOLHER, A.SALDO_CREDOR_TRANSPORTAR,
       NVL(T.OUTROS_DEBITOS, 0) OUTROS_DEBITOS, NVL(T.OUTROS_CREDITOS, 0) OUTROS_CREDITOS,
       NVL(T.ITENS_ESTORNO_CREDITO, 0) ITENS_ESTORNO_CREDITO, NVL(T.ITENS_ESTORNO_DEBITO, 0) ITENS_ESTORNO_DEBITO
  FROM OBRIX_FIS.APURACAO_ICMS A
  LEFT JOIN (SELECT I.ID_APURACAO_ICMS,
                    SUM(CASE WHEN H.TIPO = 'D' AND H.ESTORNO = 0 AND NVL(I.ORIGEM, 'M') <> 'F'
                             AND NVL(H.EXTRA_APURACAO, 0) = 0 THEN I.VALOR ELSE 0 END) OUTROS_DEBITOS,
                    SUM(CASE WHEN H.TIPO = 'C' AND H.ESTORNO = 0 THEN I.VALOR ELSE 0 END) OUTROS_CREDITOS,
                    SUM(CASE WHEN H.TIPO = 'C' AND H.ESTORNO = 1 THEN I.VALOR ELSE 0 END) ITENS_ESTORNO_CREDITO,
                    SUM(CASE WHEN H.TIPO = 'D' AND H.ESTORNO = 1 THEN I.VALOR ELSE 0 END) ITENS_ESTORNO_DEBITO
               FROM OBRIX_FIS.APURACAO_ICMS_ITEM I
               JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
              WHERE I.VALOR > 0
                AND (:VERSAO_0210 = 0 OR (NVL(H.EFD_GIA, 0) = 1 AND NVL(H.DIEF, 0) = 0))
              GROUP BY I.ID_APURACAO_ICMS) T ON T.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
 WHERE A.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND A.TIPO = 'P'
   AND A.DATA_INICIAL = :DATA_INICIAL
   AND A.DATA_FINAL = :DATA_FINAL
 ORDER BY A.ID_APURACAO_ICMS
