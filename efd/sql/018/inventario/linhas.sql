/* Q_InventarioEFD: the stored inventory lines of the company text :empresa, the period and the base
   date, with the ownership's text and the third party's name. */
SELECT V.ID_INVENTARIO_EFD, V.EMPRESA, V.DATA_INICIAL, V.DATA_FINAL, V.DATA_BASE,
       V.COD_ITEM, V.DESCRICAO, V.UNID, V.QTD, V.VL_UNIT,
       NVL(V.VL_ITEM, ROUND(V.QTD * V.VL_UNIT, 2)) VL_ITEM,
       V.IND_PROP, V.COD_PART, V.CODIGO_ALMOXARIFADO,
       DECODE(NVL(V.IND_PROP, 0), 1, 'Próprio Posse de Terceiro', 2, 'Estoque de Terceiro', 'Próprio') TIPO,
       E.NOME NOME_ENTIDADE_TERCEIRO
  FROM OBRIX_FIS.INVENTARIO_EFD V
  LEFT JOIN OBRIX_VEN.ENTIDADE E ON TO_CHAR(E.ID_ENTIDADE) = V.COD_PART
 WHERE V.EMPRESA = :empresa
   AND V.DATA_INICIAL = TRUNC(:data_inicial)
   AND V.DATA_FINAL = TRUNC(:data_final)
   AND V.DATA_BASE = TRUNC(:data_base)
 ORDER BY V.COD_ITEM, V.ID_INVENTARIO_EFD
