/* The companies listed under a key of the ERP's IN-clause table. */
SELECT DISTINCT NUMERO
  FROM OBRIX.CLAUSULA_IN
 WHERE CHAVE = :chave
 ORDER BY NUMERO
