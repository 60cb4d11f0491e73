/* Q_RegistroE500 of the first generation: the monthly IPI assessment period, for an industrial
   establishment only (IND_ATIV "0" of 0000: the principal assessment without a preponderant
   activity). */
SELECT 'E500' REG,
       '0' IND_APUR,
       :data_inicial DT_INI,
       :data_final DT_FIN
  FROM OBRIX_FIS.APURACAO_ICMS A
 WHERE A.ID_APURACAO_ICMS = :id_apuracao_principal
   AND NVL(A.ATIVIDADE_PREPONDERANTE, 0) = 0
