/* The coupon received in full by card of the acquirer (:operadora): by credit ("C") or debit
   ("D") card, charged by the acquirer's card tariff (:tarifa) of that card, its rate (:taxa,
   percent) of the value. */
INSERT INTO OBRIX_PDV.CUPOM_RECEBIMENTO (ID_CUPOM_RECEBIMENTO, ID_CUPOM, CARTAO_OPERADORA, CARTAO_TARIFA, VALOR,
                                         CARTAO_TIPO, ID_CARTAO_TARIFA)
VALUES ((SELECT NVL(MAX(R.ID_CUPOM_RECEBIMENTO), 0) + 1 FROM OBRIX_PDV.CUPOM_RECEBIMENTO R), :cupom, :operadora,
        ROUND(:valor * :taxa / 100, 2), :valor, :tipo, :tarifa)
