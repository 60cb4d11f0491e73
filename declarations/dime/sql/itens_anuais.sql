/* The item list of the annual tab shown (filled by the window, never stored). */
SELECT K.NUMERO ID, K.CARACTER DS
  FROM OBRIX.CLAUSULA_IN K
 WHERE 1 = 0
