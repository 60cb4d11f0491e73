/* Q_Registro0220 of the first generation: the units other than the item's inventory unit in
   which the period's item lines (C170, the run's month OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM) of the
   item are written, each with its conversion factor to the inventory unit (OBRIX_MAT.CONVERSAO_UNIDADE),
   six decimals with the decimal comma. A unit without a stored factor has no line (no factor is
   assumed): the run lists it (0220_sem_conversao). One statement for the run, merged with 0200
   by COD_ITEM: the lines of every item of the month, sorted as 0200 is, then by unit. */
SELECT '0220' REG,
       I.UNIDADE_MEDIDA UNID_CONV,
       MAX(C.FATOR) FAT_CONV,
       I.COD_ITEM
  FROM (SELECT NVL(T.CODIGO_PRODUTO, 'M' || TO_CHAR(T.CODIGO_MATERIAL)) COD_ITEM, T.CODIGO_MATERIAL,
               TRIM(T.UNIDADE_MEDIDA) UNIDADE_MEDIDA
          FROM OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM T) I
  JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
  JOIN OBRIX_MAT.CONVERSAO_UNIDADE C ON C.CODIGO_MATERIAL = I.CODIGO_MATERIAL
                                    AND C.UNIDADE_MEDIDA = I.UNIDADE_MEDIDA
 WHERE I.UNIDADE_MEDIDA IS NOT NULL
   AND I.UNIDADE_MEDIDA <> TRIM(M.UNIDADE_MEDIDA)
 GROUP BY I.COD_ITEM, I.UNIDADE_MEDIDA
 ORDER BY I.COD_ITEM, I.UNIDADE_MEDIDA
