/* The entry categories whose booked ICMS credit the benefited-outputs reversal takes,
   each with its excepted materials (one row per material, a null material when none). */
SELECT K.SEQUENCIAL_CATEGORIA_ENTRADA, M.CODIGO_MATERIAL
  FROM OBRIX_FIS.ESTORNO_BENEF_ESCRITURADA K
  LEFT JOIN OBRIX_FIS.ESTORNO_MATERIAL_ESCRITURADA M ON M.ID_ESTORNO_BENEF_ESCRITURADA = K.ID_ESTORNO_BENEF_ESCRITURADA
 WHERE K.ID_PARAMETRO_LIVRO = :parametro
