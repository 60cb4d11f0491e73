/* An adjustment line of the month's assessment (:id) entered by hand, with its code of the state's
   table of assessment adjustments. */
INSERT INTO OBRIX_FIS.APURACAO_ICMS_ITEM (ID_APURACAO_ICMS_ITEM, ID_APURACAO_ICMS, ID_HISTORICO_ICMS, VALOR,
                                          OBSERVACAO, CODIGO_AJUSTE, ORIGEM, AUTOMATICO)
VALUES (:item, :id, :historico, :valor, :observacao, :codigo, 'M', 0)
