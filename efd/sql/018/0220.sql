/* Q_Registro0220: the item's units other than its inventory unit, as the period's document
   items of that item use them, with the conversion factor of OBRIX_MAT.CONVERSAO_UNIDADE (six
   decimals with the decimal comma) and the highest bar code of those items. A unit without a
   stored factor has no line (no factor is assumed): the run lists it (0220_sem_conversao).
   One statement for the run, merged with 0200 (COD_ITEM, CODIGO_MATERIAL): the lines of every
   item and material of the month, sorted as 0200 is, then by unit; a 0200 item takes the lines of
   its code and its material (for a bought cattle species' product, the receiving material 0200
   names, so none of the document's own material).
   The period's document item lines of the run's companies are the run's month, read once
   (OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM, filled by mes_itens; those block 0 lists
   OBRIX_FIS.V_EFD_MES_ITEM_LINHA). */
SELECT '0220' REG,
       D.UNIDADE_MEDIDA UNID_CONV,
       MAX(C.FATOR) FAT_CONV,
       NVL(MAX(DECODE(UPPER(TRIM(D.GTIN)), 'SEM GTIN', NULL, TRIM(D.GTIN))), ' ') COD_BARRA,
       NVL(D.CODIGO_PRODUTO, 'M' || TO_CHAR(D.CODIGO_MATERIAL)) COD_ITEM,
       D.CODIGO_MATERIAL
  FROM OBRIX_FIS.V_EFD_MES_ITEM_LINHA D
  JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = D.CODIGO_MATERIAL
  JOIN OBRIX_MAT.CONVERSAO_UNIDADE C ON C.CODIGO_MATERIAL = D.CODIGO_MATERIAL
                                    AND C.UNIDADE_MEDIDA = D.UNIDADE_MEDIDA
 WHERE D.UNIDADE_MEDIDA IS NOT NULL
   AND D.UNIDADE_MEDIDA <> M.UNIDADE_MEDIDA
 GROUP BY NVL(D.CODIGO_PRODUTO, 'M' || TO_CHAR(D.CODIGO_MATERIAL)), D.CODIGO_MATERIAL, D.UNIDADE_MEDIDA
 ORDER BY NVL(D.CODIGO_PRODUTO, 'M' || TO_CHAR(D.CODIGO_MATERIAL)), D.CODIGO_MATERIAL, D.UNIDADE_MEDIDA
