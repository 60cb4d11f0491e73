/* The DIFAL assessments of a period and of its partial assessments. */
DELETE FROM OBRIX_FIS.APURACAO_DIFAL
 WHERE ID_APURACAO_ICMS IN (SELECT :id FROM DUAL
                                  UNION
                                 SELECT R.ID_APURACAO_ICMS_PARCIAL
                                   FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R
                                  WHERE R.ID_APURACAO_ICMS_PRINCIPAL = :id)
