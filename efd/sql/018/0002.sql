/* Q_Registro0002: the industrial establishment's class, only for an assessment without a
   preponderant activity. */
SELECT '0002' REG,
       NVL(LPAD(A.EFD_CLAS_ESTAB_IND, 2, '0'), '00') CLAS_ESTAB_IND
  FROM OBRIX_FIS.APURACAO_ICMS A
 WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms
   AND NVL(A.ATIVIDADE_PREPONDERANTE, 0) = 0
