/* The Z reduction of a day of the fiscal printer. */
INSERT INTO OBRIX_FIS.REDUCAO_Z (ID_REDUCAO_Z, SEQUENCIAL_PDV, CODIGO_EMPRESA, DATA, CONTADOR_REINICIO,
                                 CONTADOR_REDUCAO_Z, NUMERO_COO, VALOR_GRANDE_TOTAL, VALOR_VENDA_BRUTA)
SELECT NVL(MAX(ID_REDUCAO_Z), 0) + 1, :pdv, :empresa, :data, 1, :crz, :coo, :grande_total, :venda_bruta
  FROM OBRIX_FIS.REDUCAO_Z
