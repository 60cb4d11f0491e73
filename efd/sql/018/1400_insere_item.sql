/* One municipal-participation item of 1400 that block 0 lists as an item (0200). */
INSERT INTO OBRIX_FIS.TEMP_EFD_ITEM_1400 (COD_ITEM, DESCRICAO, UNIDADE)
VALUES (:cod_item, SUBSTR(:descricao, 1, 250), :unidade)
