/* The entry category of the communication services taken, in the fiscal books, going to D500
   and D590. */
INSERT INTO OBRIX_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, LIVRO_FISCAL, EFD_REGISTRO0150,
                                              EFD_REGISTROD500, EFD_REGISTROD590)
SELECT NVL(MAX(SEQUENCIAL_CATEGORIA_ENTRADA), 0) + 1, :descricao, 1, 1, 1, 1
  FROM OBRIX_MAT.CATEGORIA_NOTA_ENTRADA
