/*PRG#3102*/
-- Another partial assessment of the company (linked to any principal) whose period touches
-- the given one, both bounds counting.
SELECT COUNT(*)
  FROM OBRIX_FIS.APURACAO_ICMS T
 WHERE T.CODIGO_EMPRESA = :codigo_empresa
   AND T.ID_APURACAO_ICMS <> :id_apuracao_icms
   AND T.TIPO = 'P'
   AND EXISTS (SELECT 1
                 FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R
                WHERE R.ID_APURACAO_ICMS_PARCIAL = T.ID_APURACAO_ICMS)
   AND (TRUNC(:data_inicial) BETWEEN TRUNC(T.DATA_INICIAL) AND TRUNC(T.DATA_FINAL)
        OR TRUNC(:data_final) BETWEEN TRUNC(T.DATA_INICIAL) AND TRUNC(T.DATA_FINAL)
        OR T.DATA_INICIAL >= TRUNC(:data_inicial) AND T.DATA_INICIAL < TRUNC(:data_final) + 1
        OR T.DATA_FINAL >= TRUNC(:data_inicial) AND T.DATA_FINAL < TRUNC(:data_final) + 1)
