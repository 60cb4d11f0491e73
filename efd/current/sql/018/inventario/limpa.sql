/* gera_inventario: the stored lines of the company text and the period that a rebuild replaces:
   those of the base date being rebuilt when :so_data_base is 1 (the lines of another base date
   stay), else every base date of the period. */
DELETE FROM OBRIX_FIS.INVENTARIO_EFD
 WHERE EMPRESA = :empresa
   AND DATA_INICIAL = TRUNC(:data_inicial)
   AND DATA_FINAL = TRUNC(:data_final)
   AND (:so_data_base = 0 OR DATA_BASE = TRUNC(:data_base))
