/* Q_RegistroE200: the ICMS-ST assessments of the assessment (:id_apuracao_icms), one per state.
   ID_APURACAO_ICMS_ST is not written: E210 of the state follows it. */
SELECT 'E200' REG,
       S.UF,
       TO_CHAR(A.DATA_INICIAL, 'DDMMYYYY') DT_INI,
       TO_CHAR(A.DATA_FINAL, 'DDMMYYYY') DT_FIN,
       S.ID_APURACAO_ICMS_ST
  FROM OBRIX_FIS.APURACAO_ICMS_ST S
  JOIN OBRIX_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = S.ID_APURACAO_ICMS
 WHERE S.ID_APURACAO_ICMS = :id_apuracao_icms
 ORDER BY S.UF
