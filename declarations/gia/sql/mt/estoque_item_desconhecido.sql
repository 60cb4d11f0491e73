/* GIA MT, before the stock group: the first line of the inventory stored for a base date of
   the group (the day before the period, its last day) under the company :CODIGO_EMPRESA, of
   its latest period and of the establishment's own goods, whose item code names neither a
   product nor a material (the stock group could not class it). */
SELECT MIN(V.COD_ITEM) COD_ITEM, MIN(V.DATA_BASE) DATA_BASE
  FROM OBRIX_FIS.INVENTARIO_EFD V
 WHERE V.EMPRESA = TO_CHAR(:CODIGO_EMPRESA)
   AND V.DATA_BASE IN (TRUNC(:DATA_INICIAL) - 1, TRUNC(:DATA_FINAL))
   AND NVL(V.IND_PROP, 0) <> 2
   AND V.QTD > 0
   AND V.DATA_FINAL = (SELECT MAX(W.DATA_FINAL) FROM OBRIX_FIS.INVENTARIO_EFD W
                        WHERE W.EMPRESA = V.EMPRESA AND W.DATA_BASE = V.DATA_BASE)
   AND NOT EXISTS (SELECT 1 FROM OBRIX_VEN.PRODUTO P WHERE P.CODIGO_PRODUTO = V.COD_ITEM)
   AND NOT EXISTS (SELECT 1 FROM OBRIX_MAT.MATERIAL M WHERE 'M' || TO_CHAR(M.CODIGO_MATERIAL) = V.COD_ITEM)
HAVING COUNT(*) > 0
