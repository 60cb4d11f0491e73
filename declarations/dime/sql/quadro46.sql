/* The quadro 46 rows typed in the DIME window (never stored; the key-list columns give the
   fields their types). */
SELECT K.CARACTER TIPO, K.CARACTER QUADRO, K.NUMERO SEQUENCIAL, K.NUMERO IDENT_COD_REG, K.NUMERO VALOR,
       K.NUMERO ORIGEM
  FROM OBRIX.CLAUSULA_IN K
 WHERE 1 = 0
