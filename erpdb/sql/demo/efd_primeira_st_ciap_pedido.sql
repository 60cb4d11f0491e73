/* The foreign customer's order (:cliente) of an export, taken on :data and invoiced ("F"); its key
   is the one after every order's. */
INSERT INTO OBRIX_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, ID_ENTIDADE, DATA_PEDIDO, SITUACAO)
SELECT NVL(MAX(P.SEQUENCIAL_PEDIDO), 0) + 1, :e, :cliente, :data, 'F'
  FROM OBRIX_VEN.PEDIDO P
