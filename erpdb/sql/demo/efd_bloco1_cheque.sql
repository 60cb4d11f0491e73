/* A cheque received through a bank movement, with its gross value. */
INSERT INTO OBRIX_FIN.RECEBIMENTO_TITULO_CHEQUE (ID_RECEBIMENTO_TITULO_CHEQUE, ID_MOVIMENTO_BANCARIO,
                                                 DATA_RECEBIMENTO, VALOR_BRUTO)
SELECT NVL(MAX(ID_RECEBIMENTO_TITULO_CHEQUE), 0) + 1, :movimento, :data, :bruto
  FROM OBRIX_FIN.RECEBIMENTO_TITULO_CHEQUE
