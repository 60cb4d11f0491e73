/* Sintegra: how many entry-note categories belong to the GRF set. */
SELECT COUNT(*) QUANTIDADE
  FROM OBRIX_MAT.CATEGORIA_NOTA_ENTRADA C
 WHERE C.REGISTRO_88_GRF = 1
