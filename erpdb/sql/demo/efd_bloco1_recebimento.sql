/* A title received through a bank movement, with its gross value. */
INSERT INTO OBRIX_FIN.RECEBIMENTO_TITULO (ID_RECEBIMENTO_TITULO, CODIGO_EMPRESA, ID_MOVIMENTO_BANCARIO,
                                          DATA_RECEBIMENTO, VALOR, VALOR_BRUTO)
SELECT NVL(MAX(ID_RECEBIMENTO_TITULO), 0) + 1, :empresa, :movimento, :data, :valor, :bruto
  FROM OBRIX_FIN.RECEBIMENTO_TITULO
