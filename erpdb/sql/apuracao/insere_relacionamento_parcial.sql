INSERT INTO OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS (ID_RELACIONAMENTO_APURACAO,
                                                    ID_APURACAO_ICMS_PARCIAL,
                                                    ID_APURACAO_ICMS_PRINCIPAL)
VALUES (OBRIX_FIS.SQ_RELACIONA_APURACAO_ICMS.NEXTVAL, :parcial, :principal)
