/* gera_inventario: every stored line of the company text and the period, whatever its base date. */
DELETE FROM OBRIX_FIS.INVENTARIO_EFD
 WHERE EMPRESA = :empresa
   AND DATA_INICIAL = TRUNC(:data_inicial)
   AND DATA_FINAL = TRUNC(:data_final)
