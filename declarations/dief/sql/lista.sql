/* A list of the tab "Apuração do ICMS" (filled by the window, never stored). */
SELECT K.CARACTER DISCRIMINACAO, K.NUMERO VALOR
  FROM OBRIX.CLAUSULA_IN K
 WHERE 1 = 0
