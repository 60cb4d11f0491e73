/*PRG#3106*/
-- The payable titles generated for a partial assessment.
DELETE FROM OBRIX_FIN.TITULO_PAGAR
 WHERE ID_APURACAO_ICMS = :P_ID_APURACAO_PARCIAL
