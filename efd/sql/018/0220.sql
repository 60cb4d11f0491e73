/* Q_Registro0220: the item's units other than its inventory unit, as the period's document
   items of that item use them, with the conversion factor of OBRIX_MAT.CONVERSAO_UNIDADE (six
   decimals with the decimal comma) and the highest bar code of those items. A unit without a
   stored factor has no line (no factor is assumed): the run lists it (0220_sem_conversao). */
SELECT '0220' REG,
       D.UNIDADE_MEDIDA UNID_CONV,
       REPLACE(TO_CHAR(MAX(C.FATOR), 'FM9999999990.000000'), '.', ',') FAT_CONV,
       NVL(MAX(DECODE(UPPER(TRIM(D.GTIN)), 'SEM GTIN', NULL, TRIM(D.GTIN))), ' ') COD_BARRA
  FROM OBRIX_FIS.V_EFD_DOCUMENTO_ITEM D
  JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = D.CODIGO_MATERIAL
  JOIN OBRIX_MAT.CONVERSAO_UNIDADE C ON C.CODIGO_MATERIAL = D.CODIGO_MATERIAL
                                    AND C.UNIDADE_MEDIDA = D.UNIDADE_MEDIDA
 WHERE D.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND D.DATA_EFD BETWEEN :data_inicial AND :data_final
   AND D.REGISTRO_EFD IN ('C100', 'C400', 'C500', 'D100', 'D500')
   AND NOT (D.TIPO_DOCUMENTO = 0 AND D.REGISTRO_EFD = 'D100')
   AND D.GERA_ITEM = 1
   AND D.CODIGO_MATERIAL = :codigo_material
   AND NVL(D.CODIGO_PRODUTO, 'M' || TO_CHAR(D.CODIGO_MATERIAL)) = :cod_item
   AND D.UNIDADE_MEDIDA IS NOT NULL
   AND D.UNIDADE_MEDIDA <> M.UNIDADE_MEDIDA
 GROUP BY D.UNIDADE_MEDIDA
 ORDER BY D.UNIDADE_MEDIDA
