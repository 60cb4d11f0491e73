/* Floor 5: every column of the materials and products the items of the month's documents
   (floor 1's two ranges) name, once each pair, over their keys, in material and product order. */
SELECT X.CODIGO_MATERIAL ITEM_MATERIAL,
       X.CODIGO_PRODUTO ITEM_PRODUTO,
       M.*,
       P.*
  FROM (SELECT DISTINCT I.CODIGO_MATERIAL, I.CODIGO_PRODUTO
          FROM (SELECT N.ID_NOTA_FISCAL
                  FROM OBRIX_NFE.NOTA_FISCAL N
                 WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND N.DATA_EMISSAO >= :data_inicial AND N.DATA_EMISSAO < TRUNC(:data_final) + 1
                   AND (N.TIPO_DOCUMENTO <> 0 OR N.DATA_SAIDA_ENTRADA IS NULL
                        OR N.DATA_SAIDA_ENTRADA < TRUNC(:data_final) + 1)
                UNION ALL
                SELECT N.ID_NOTA_FISCAL
                  FROM OBRIX_NFE.NOTA_FISCAL N
                 WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND N.DATA_SAIDA_ENTRADA >= :data_inicial AND N.DATA_SAIDA_ENTRADA < TRUNC(:data_final) + 1
                   AND N.TIPO_DOCUMENTO = 0
                   AND N.DATA_EMISSAO < :data_inicial) N
          JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL) X
  LEFT JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = X.CODIGO_MATERIAL
  LEFT JOIN OBRIX_VEN.PRODUTO P ON P.CODIGO_PRODUTO = X.CODIGO_PRODUTO
 ORDER BY X.CODIGO_MATERIAL, X.CODIGO_PRODUTO
