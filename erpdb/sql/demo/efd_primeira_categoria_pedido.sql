/* The order category of the outgoing notes up to the month that have none, in the fiscal books,
   with the first generation's switches. */
INSERT INTO OBRIX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, LIVRO_FISCAL, EFD_REGISTRO0150,
                                        EFD_REGISTRO0200, EFD_REGISTROC100, EFD_REGISTROC170, EFD_REGISTROC190,
                                        EFD_REGISTROC500, EFD_REGISTROC510, EFD_REGISTROD100,
                                        EFD_REGISTROD110, EFD_REGISTROD120, EFD_REGISTROD130,
                                        EFD_REGISTROD160, EFD_REGISTROD162)
SELECT NVL(MAX(SEQUENCIAL_CATEGORIA_PEDIDO), 0) + 1, 'Vendas', 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1
  FROM OBRIX_VEN.CATEGORIA_PEDIDO
