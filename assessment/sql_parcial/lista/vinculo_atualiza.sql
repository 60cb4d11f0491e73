/*PRG#3103*/
-- The link of a partial assessment to its principal, when it exists.
UPDATE OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS
   SET ID_APURACAO_ICMS_PRINCIPAL = :id_apuracao_icms_principal
 WHERE ID_APURACAO_ICMS_PARCIAL = :id_apuracao_icms_parcial
