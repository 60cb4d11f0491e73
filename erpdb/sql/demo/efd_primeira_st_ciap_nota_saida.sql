/* The business row of an outgoing note. */
SELECT SEQUENCIAL_NOTA_SAIDA
  FROM OBRIX_MAT.NOTA_SAIDA
 WHERE ID_NOTA_FISCAL = :nf
