/* The stock row of a material in a warehouse, when it has none yet (its balance is the sum of the
   warehouse's movements; the current quantity of a row the older months open is nil, as their
   movements are). */
INSERT INTO OBRIX_MAT.ESTOQUE (CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, QUANTIDADE, PESO)
SELECT :almoxarifado, :material, 0, 0
  FROM DUAL
 WHERE NOT EXISTS (SELECT 1
                     FROM OBRIX_MAT.ESTOQUE E
                    WHERE E.CODIGO_ALMOXARIFADO = :almoxarifado
                      AND E.CODIGO_MATERIAL = :material)
