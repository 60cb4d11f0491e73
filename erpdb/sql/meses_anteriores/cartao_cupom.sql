/* The point-of-sale coupon of a card sale, authorised, with the NFC-e's number, date and total. */
INSERT INTO OBRIX_PDV.CUPOM (ID_CUPOM, CODIGO_EMPRESA, NUMERO_CUPOM, DATA, VALOR, SITUACAO)
VALUES (:cupom, :empresa, :numero, :data, :valor, 'A')
