/* The NFC-e's sale is the coupon's. */
UPDATE OBRIX_MAT.NOTA_SAIDA
   SET ID_CUPOM = :cupom
 WHERE ID_NOTA_FISCAL = :nf
