/* The next free key of the bank movements. */
SELECT NVL(MAX(ID_MOVIMENTO_BANCARIO), 0) + 1 FROM OBRIX_FIN.MOVIMENTO_BANCARIO
