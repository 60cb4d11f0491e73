/* The units 0220 cannot convert: per material, the units of the period's document items (the
   items and units 0200 and 0220 read) other than the material's inventory unit that have no
   factor in OBRIX_MAT.CONVERSAO_UNIDADE. 0220 writes no line for them; the run lists them
   (key :chave_unidades_sem_conversao).
   The period's document item lines of the run's companies are the run's month, read once
   (OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM, filled by mes_itens; those block 0 lists
   OBRIX_FIS.V_EFD_MES_ITEM_LINHA). */
SELECT DISTINCT D.CODIGO_MATERIAL, D.UNIDADE_MEDIDA
  FROM OBRIX_FIS.V_EFD_MES_ITEM_LINHA D
  JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = D.CODIGO_MATERIAL
 WHERE D.UNIDADE_MEDIDA IS NOT NULL
   AND D.UNIDADE_MEDIDA <> M.UNIDADE_MEDIDA
   AND NOT EXISTS (SELECT 1 FROM OBRIX_MAT.CONVERSAO_UNIDADE C
                    WHERE C.CODIGO_MATERIAL = D.CODIGO_MATERIAL AND C.UNIDADE_MEDIDA = D.UNIDADE_MEDIDA)
 ORDER BY D.CODIGO_MATERIAL, D.UNIDADE_MEDIDA
