/*PRG#3107*/
-- The principal's copies of the partial's adjustment lines.
DELETE FROM OBRIX_FIS.APURACAO_ICMS_ITEM
 WHERE ID_APURACAO_ICMS = :P_ID_APURACAO_ICMS
   AND ID_APURACAO_ICMS_ITEM_PARCIAL IN (SELECT I.ID_APURACAO_ICMS_ITEM
                                           FROM OBRIX_FIS.APURACAO_ICMS_ITEM I
                                          WHERE I.ID_APURACAO_ICMS = :P_ID_APURACAO_PARCIAL)
