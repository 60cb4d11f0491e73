/* An order category of the first generation's consumer sales or fiscal-printer sales, in the
   fiscal books, with the switches of the records it goes to. */
INSERT INTO OBRIX_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, LIVRO_FISCAL, EFD_REGISTROC300,
                                        EFD_REGISTROC310, EFD_REGISTROC320, EFD_REGISTROC321, EFD_REGISTROC350,
                                        EFD_REGISTROC370, EFD_REGISTROC390, EFD_REGISTROC400)
SELECT NVL(MAX(SEQUENCIAL_CATEGORIA_PEDIDO), 0) + 1, :descricao, 1, :c300, :c300, :c300, :c300, :c350, :c350, :c350,
       :c400
  FROM OBRIX_VEN.CATEGORIA_PEDIDO
