/* A material of a product's technical sheet with its quantity per unit of the product, when the
   sheet does not list it yet. */
INSERT INTO OBRIX_PCP.FICHA_TECNICA_ITEM (ID_FICHA_TECNICA_ITEM, SEQUENCIAL_PRODUTO, CODIGO_MATERIAL, QUANTIDADE)
SELECT (SELECT NVL(MAX(F.ID_FICHA_TECNICA_ITEM), 0) + 1 FROM OBRIX_PCP.FICHA_TECNICA_ITEM F), :produto, :material,
       :quantidade
  FROM DUAL
 WHERE NOT EXISTS (SELECT 1
                     FROM OBRIX_PCP.FICHA_TECNICA_ITEM X
                    WHERE X.SEQUENCIAL_PRODUTO = :produto
                      AND X.CODIGO_MATERIAL = :material)
