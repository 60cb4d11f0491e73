/* The return categories whose ICMS the benefited-outputs reversal takes off that credit,
   each with its excepted materials (one row per material, a null material when none). */
SELECT K.SEQUENCIAL_CATEGORIA_PEDIDO, M.CODIGO_MATERIAL
  FROM OBRIX_FIS.ESTORNO_BENEF_DEVOLUCAO K
  LEFT JOIN OBRIX_FIS.ESTORNO_MATERIAL_DEVOLUCAO M ON M.ID_ESTORNO_BENEF_DEVOLUCAO = K.ID_ESTORNO_BENEF_DEVOLUCAO
 WHERE K.ID_PARAMETRO_LIVRO = :parametro
