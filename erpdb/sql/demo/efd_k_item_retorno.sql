/* The first incoming note item of the month of a company for a material (the goods the
   industrialiser returned applied to the order). */
SELECT MIN(I.SEQUENCIAL_ITEM_ENTRADA)
  FROM OBRIX_MAT.ITEM_ENTRADA I
  JOIN OBRIX_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA
 WHERE N.CODIGO_EMPRESA = :empresa
   AND I.CODIGO_MATERIAL = :material
   AND NVL(I.APLICACAO_DIRETA, 0) = 0
   AND TRUNC(N.DATA_ENTRADA) BETWEEN :inicio AND :fim
