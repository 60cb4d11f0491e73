INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS,
                                          ID_HISTORICO_ICMS, VALOR, OBSERVACAO, CODIGO_AJUSTE,
                                          ORIGEM, AUTOMATICO)
VALUES (:item, :id, 1, 150, 'Diferença de ICMS apurada em revisão', 'SP000202', 'M', 0)
