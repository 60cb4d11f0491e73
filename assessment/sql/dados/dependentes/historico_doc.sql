/* The document histories of the lines of a period and of its partial assessments. */
DELETE FROM OBRIX_FIS.HISTORICO_ICMS_DOC
 WHERE ID_APURACAO_ICMS_ITEM IN (SELECT I.ID_APURACAO_ICMS_ITEM
                                 FROM OBRIX_FIS.APURACAO_ICMS_ITEM I
                                WHERE I.ID_APURACAO_ICMS IN (SELECT :id FROM DUAL
                                                              UNION
                                                             SELECT R.ID_APURACAO_ICMS_PARCIAL
                                                               FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R
                                                              WHERE R.ID_APURACAO_ICMS_PRINCIPAL = :id))
