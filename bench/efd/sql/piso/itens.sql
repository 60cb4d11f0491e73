/* Floor 2: every column of the items of the month's documents (floor 1's two ranges), each
   document's items over ITEM_NOTA's document index, in document and item order. */
SELECT I.*
  FROM (SELECT N.ID_NOTA_FISCAL
          FROM OBRIX_NFE.NOTA_FISCAL N
         WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND N.DATA_EMISSAO >= :data_inicial AND N.DATA_EMISSAO < TRUNC(:data_final) + 1
           AND (N.TIPO_DOCUMENTO <> 0 OR N.DATA_SAIDA_ENTRADA IS NULL OR N.DATA_SAIDA_ENTRADA < TRUNC(:data_final) + 1)
        UNION ALL
        SELECT N.ID_NOTA_FISCAL
          FROM OBRIX_NFE.NOTA_FISCAL N
         WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND N.DATA_SAIDA_ENTRADA >= :data_inicial AND N.DATA_SAIDA_ENTRADA < TRUNC(:data_final) + 1
           AND N.TIPO_DOCUMENTO = 0
           AND N.DATA_EMISSAO < :data_inicial) N
  JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 ORDER BY N.ID_NOTA_FISCAL, I.NUMERO_ITEM, I.ID_ITEM_NOTA
