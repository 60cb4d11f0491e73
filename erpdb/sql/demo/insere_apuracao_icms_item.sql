INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS,
                                          ID_HISTORICO_ICMS, VALOR, OBSERVACAO, CODIGO_AJUSTE,
                                          ORIGEM, AUTOMATICO)
VALUES (:id, :a, :h, :v, :o, :cod, 'M', 0)
