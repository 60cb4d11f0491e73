/* A product's group and its standard yield over its raw material, in percent. */
UPDATE OBRIX_VEN.PRODUTO
   SET CODIGO_GRUPO = :grupo,
       RENDIMENTO_PADRAO = :rendimento
 WHERE SEQUENCIAL_PRODUTO = :produto
