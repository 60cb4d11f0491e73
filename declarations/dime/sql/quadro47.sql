/* The quadro 47 rows typed in the DIME window (never stored). */
SELECT K.NUMERO COD_MUNICIPIO, K.NUMERO VALOR_COMPRA
  FROM OBRIX.CLAUSULA_IN K
 WHERE 1 = 0
