/* gera_inventario: the stored lines of the company text, the period and the base date that are
   being built again (the period's other base dates keep theirs). */
DELETE FROM OBRIX_FIS.INVENTARIO_EFD
 WHERE EMPRESA = :empresa
   AND DATA_INICIAL = TRUNC(:data_inicial)
   AND DATA_FINAL = TRUNC(:data_final)
   AND DATA_BASE = TRUNC(:data_base)
