/* An adjustment line of a state's ICMS-ST assessment (:st of the month's assessment :id) entered by
   hand, with its code of the state's table of assessment adjustments; its key from the sequence the
   assessment window draws the lines' keys from. */
INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST_ITEM (ID_APURACAO_ICMS_ST_ITEM, ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS,
                                             ID_HISTORICO_ICMS, VALOR, OBSERVACAO, CODIGO_AJUSTE)
SELECT OBRIX_FIS.SQ_APURACAO_ICMS_ST_ITEM.NEXTVAL, :st, :id, :historico, :valor, :observacao, :codigo
  FROM DUAL
