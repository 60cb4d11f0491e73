/* The entry category of the notes up to the month that have none, in the fiscal books, with the
   first generation's switches. */
INSERT INTO OBRIX_MAT.CATEGORIA_NOTA_ENTRADA (SEQUENCIAL_CATEGORIA_ENTRADA, DESCRICAO, LIVRO_FISCAL, EFD_REGISTRO0150,
                                              EFD_REGISTRO0200, EFD_REGISTROC100, EFD_REGISTROC170, EFD_REGISTROC190,
                                              EFD_REGISTROC500, EFD_REGISTROD100)
SELECT NVL(MAX(SEQUENCIAL_CATEGORIA_ENTRADA), 0) + 1, 'Compras e serviços tomados', 1, 1, 1, 1, 1, 1, 1, 1
  FROM OBRIX_MAT.CATEGORIA_NOTA_ENTRADA
