/* Block 9: one line per record type written, from the run's counts under :chave_contagens. */
SELECT '9900' REG, CARACTER REG_BLC, TO_CHAR(NUMERO) QTD_REG_BLC
  FROM OBRIX.CLAUSULA_IN
 WHERE CHAVE = :chave_contagens
   AND NUMERO > 0
 ORDER BY CARACTER
