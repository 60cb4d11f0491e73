/* The entry categories whose booked ICMS credit the own-consumption reversal takes,
   each with its excepted materials (one row per material, a null material when none). */
SELECT K.SEQUENCIAL_CATEGORIA_ENTRADA, M.CODIGO_MATERIAL
  FROM OBRIX_FIS.ESTORNO_CATEGORIA_ESCRITURADA K
  LEFT JOIN OBRIX_FIS.ESTORNO_PROPRIO_MATERIAL_ESC M ON M.ID_ESTORNO_CAT_ESCRITURADA = K.ID_ESTORNO_CAT_ESCRITURADA
 WHERE K.ID_PARAMETRO_LIVRO = :parametro
