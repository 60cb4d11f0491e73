/* Q_RegistroE500 of the first generation: the monthly IPI assessment period, for an industrial
   establishment only (IND_ATIV "0" of 0000: the principal assessment without a preponderant
   activity). */
SELECT 'E500' REG,
       '0' IND_APUR,
       TO_CHAR(:data_inicial, 'DDMMYYYY') DT_INI,
       TO_CHAR(:data_final, 'DDMMYYYY') DT_FIN
  FROM OBRIX_FIS.APURACAO_ICMS A
 WHERE A.ID_APURACAO_ICMS = :id_apuracao_principal
   AND NVL(A.ATIVIDADE_PREPONDERANTE, 0) = 0
