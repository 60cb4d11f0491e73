/* The foreign customer of the exports. */
SELECT MIN(ID_ENTIDADE)
  FROM OBRIX_VEN.ENTIDADE
 WHERE TIPO = 'E'
