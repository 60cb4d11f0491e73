/* Upd_InventarioEFD, deletion of a stored inventory line. */
DELETE FROM OBRIX_FIS.INVENTARIO_EFD WHERE ID_INVENTARIO_EFD = :OLD_ID_INVENTARIO_EFD
