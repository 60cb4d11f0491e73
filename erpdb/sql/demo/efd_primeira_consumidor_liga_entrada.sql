/* An incoming document of the month takes its entry category. */
UPDATE OBRIX_MAT.NOTA_ENTRADA
   SET SEQUENCIAL_CATEGORIA_ENTRADA = :categoria
 WHERE ID_NOTA_FISCAL = :id
