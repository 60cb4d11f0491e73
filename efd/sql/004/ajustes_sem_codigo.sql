/* The adjustment lines of the principal assessment (:id_apuracao_principal) that no E111 can carry:
   reported in the EFD, with neither an own-operations code of their own nor a history that gives
   one (OBRIX_FIS.V_EFD_LINHA_AJUSTE_PRIMEIRA). The run lists them (key 21) in its inconsistency
   report. */
SELECT L.ID_APURACAO_ICMS_ITEM
  FROM OBRIX_FIS.V_EFD_LINHA_AJUSTE_PRIMEIRA L
 WHERE L.ID_APURACAO_ICMS = :id_apuracao_principal
   AND L.COD_AJ_APUR IS NULL
 ORDER BY L.ID_APURACAO_ICMS_ITEM
