/* The lines of the DIFAL assessments of a period and of its partial assessments. */
DELETE FROM OBRIX_FIS.APURACAO_DIFAL_ITEM
 WHERE ID_APURACAO_DIFAL IN (SELECT D.ID_APURACAO_DIFAL
                               FROM OBRIX_FIS.APURACAO_DIFAL D
                              WHERE D.ID_APURACAO_ICMS IN (SELECT :id FROM DUAL
                                  UNION
                                 SELECT R.ID_APURACAO_ICMS_PARCIAL
                                   FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R
                                  WHERE R.ID_APURACAO_ICMS_PRINCIPAL = :id))
