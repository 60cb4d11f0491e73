/* The rows of an annual quadro (80 to 84) typed in the DIME window (never stored). */
SELECT K.NUMERO ITEM, K.CARACTER DESCRICAO, K.NUMERO CONTEUDO
  FROM OBRIX.CLAUSULA_IN K
 WHERE 1 = 0
