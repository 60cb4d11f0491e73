/* One card tariff agreed with the acquirer (:operadora): the rate (:taxa, percent) of its sales by
   credit ("C") or debit ("D") card (:tipo). */
INSERT INTO OBRIX_PDV.CARTAO_TARIFA (ID_CARTAO_TARIFA, ID_ENTIDADE, DESCRICAO, TIPO_CREDITO_DEBITO, PERCENTUAL)
VALUES (:tarifa, :operadora, DECODE(:tipo, 'D', 'Cartão de débito', 'Cartão de crédito'), :tipo, :taxa)
