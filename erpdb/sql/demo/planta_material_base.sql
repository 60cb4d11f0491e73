/* A base item of the demo as a plant's variant of it repeats it: its name, unit, type, EFD type,
   NCM, CEST and origin, and whether it is sold under a product code. */
SELECT M.NOME,
       M.UNIDADE_MEDIDA,
       M.TIPO_MATERIAL,
       M.CODIGO_TIPO_EFD,
       M.NCM,
       M.CODIGO_CEST,
       M.ORIGEM,
       (SELECT COUNT(*) FROM OBRIX_VEN.PRODUTO P WHERE P.CODIGO_MATERIAL = M.CODIGO_MATERIAL) PRODUTOS
  FROM OBRIX_MAT.MATERIAL M
 WHERE M.CODIGO_MATERIAL = :m
