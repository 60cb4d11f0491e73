/* Q_RegistroE200: the ICMS-ST assessments of the assessment (:id_apuracao_icms), one per state, and
   every state of register 0015 (the company is a substitute taxpayer there) without one: the
   published layout asks for E200 for each state 0015 lists, with its E210 also in a period without
   ST operations. ID_APURACAO_ICMS_ST is not written (empty for a 0015 state without assessment):
   E210 of the state follows it. */
SELECT 'E200' REG,
       X.UF,
       A.DATA_INICIAL DT_INI,
       A.DATA_FINAL DT_FIN,
       X.ID_APURACAO_ICMS_ST
  FROM OBRIX_FIS.APURACAO_ICMS A
  JOIN (SELECT S.ID_APURACAO_ICMS, S.UF, S.ID_APURACAO_ICMS_ST
          FROM OBRIX_FIS.APURACAO_ICMS_ST S
         WHERE S.ID_APURACAO_ICMS = :id_apuracao_icms
        UNION
        SELECT :id_apuracao_icms, T.UF_DEST, NULL
          FROM OBRIX_NFE.TEMP_INSCRICAO_ESTADUAL_0015 T
         WHERE T.UF_DEST IS NOT NULL
           AND NOT EXISTS (SELECT 1 FROM OBRIX_FIS.APURACAO_ICMS_ST S
                            WHERE S.ID_APURACAO_ICMS = :id_apuracao_icms AND S.UF = T.UF_DEST)) X
    ON X.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
 WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms
 ORDER BY X.UF
