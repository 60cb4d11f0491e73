/* A material bought as a fixed asset (EFD item type "08"). */
SELECT MIN(CODIGO_MATERIAL)
  FROM OBRIX_MAT.MATERIAL
 WHERE CODIGO_TIPO_EFD = '08'
