/* Q_RegistroE300: the states of the DIFAL/FCP assessments of the assessment (:id_apuracao_icms), the
   company's own state when it has none, and every state of register 0015 without one (the guide, from
   2016: "ou ainda se houver um registro 0015 para a UF"). */
SELECT DISTINCT 'E300' REG,
       X.UF,
       A.DATA_INICIAL DT_INI,
       A.DATA_FINAL DT_FIN
  FROM OBRIX_FIS.APURACAO_ICMS A
  JOIN (SELECT D.ID_APURACAO_ICMS, D.UF
          FROM OBRIX_FIS.APURACAO_DIFAL D
         WHERE D.ID_APURACAO_ICMS = :id_apuracao_icms
        UNION
        SELECT A0.ID_APURACAO_ICMS, E.UF
          FROM OBRIX_FIS.APURACAO_ICMS A0
          JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A0.CODIGO_EMPRESA
         WHERE A0.ID_APURACAO_ICMS = :id_apuracao_icms
           AND NOT EXISTS (SELECT 1 FROM OBRIX_FIS.APURACAO_DIFAL D WHERE D.ID_APURACAO_ICMS = A0.ID_APURACAO_ICMS)
        UNION
        SELECT :id_apuracao_icms, T.UF_DEST
          FROM OBRIX_NFE.TEMP_INSCRICAO_ESTADUAL_0015 T
         WHERE T.UF_DEST IS NOT NULL
           AND NOT EXISTS (SELECT 1 FROM OBRIX_FIS.APURACAO_DIFAL D
                            WHERE D.ID_APURACAO_ICMS = :id_apuracao_icms AND D.UF = T.UF_DEST)) X
    ON X.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
 WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms
 ORDER BY X.UF
