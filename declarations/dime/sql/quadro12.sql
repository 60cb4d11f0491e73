/* The quadro 12 rows typed in the DIME window (never stored; the key-list columns give the
   fields their types). */
SELECT K.CARACTER TIPO_REGISTRO, K.CARACTER QUADRO, K.NUMERO ORIGEM, K.NUMERO CODIGO_RECEITA,
       K.CARACTER DATA, K.NUMERO VALOR, K.NUMERO CLASSE, K.NUMERO ACORDO
  FROM OBRIX.CLAUSULA_IN K
 WHERE 1 = 0
