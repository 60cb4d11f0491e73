/* The lines of the ST assessments of a period and of its partial assessments. */
DELETE FROM OBRIX_FIS.APURACAO_ICMS_ST_ITEM
 WHERE ID_APURACAO_ICMS_ST IN (SELECT S.ID_APURACAO_ICMS_ST
                                 FROM OBRIX_FIS.APURACAO_ICMS_ST S
                                WHERE S.ID_APURACAO_ICMS IN (SELECT :id FROM DUAL
                                  UNION
                                 SELECT R.ID_APURACAO_ICMS_PARCIAL
                                   FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R
                                  WHERE R.ID_APURACAO_ICMS_PRINCIPAL = :id))
