/* Upd_InventarioEFD, change of a stored inventory line: the line as the grid read it, by its key
   and the values the grid showed, so that a line another session changed or removed meanwhile
   changes no row (the editor then tells the user and reads the lines again). */
UPDATE OBRIX_FIS.INVENTARIO_EFD
   SET COD_ITEM = :COD_ITEM, DESCRICAO = :DESCRICAO, UNID = :UNID, QTD = :QTD, VL_UNIT = :VL_UNIT, VL_ITEM = :VL_ITEM
 WHERE ID_INVENTARIO_EFD = :OLD_ID_INVENTARIO_EFD
   AND DECODE(COD_ITEM, :OLD_COD_ITEM, 1, 0) = 1
   AND DECODE(DESCRICAO, :OLD_DESCRICAO, 1, 0) = 1
   AND DECODE(UNID, :OLD_UNID, 1, 0) = 1
   AND DECODE(QTD, :OLD_QTD, 1, 0) = 1
   AND DECODE(VL_UNIT, :OLD_VL_UNIT, 1, 0) = 1
   AND DECODE(NVL(VL_ITEM, ROUND(QTD * VL_UNIT, 2)), :OLD_VL_ITEM, 1, 0) = 1
