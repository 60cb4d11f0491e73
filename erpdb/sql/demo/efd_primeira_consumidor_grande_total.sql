/* The grand total of the fiscal printer's last Z reduction (none: 0). */
SELECT NVL(MAX(VALOR_GRANDE_TOTAL), 0), NVL(MAX(CONTADOR_REDUCAO_Z), 0) FROM OBRIX_FIS.REDUCAO_Z WHERE SEQUENCIAL_PDV = :pdv
