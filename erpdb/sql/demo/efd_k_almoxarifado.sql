/* The company's own warehouse (the first one) for the demo's production rows. */
SELECT MIN(W.CODIGO_ALMOXARIFADO)
  FROM OBRIX_MAT.ALMOXARIFADO W
 WHERE W.CODIGO_EMPRESA = :empresa
   AND NVL(W.TERCEIROS, 0) = 0
