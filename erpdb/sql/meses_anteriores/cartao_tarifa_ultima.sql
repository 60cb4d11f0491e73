/* The highest card tariff id the database holds (0 without any). */
SELECT NVL(MAX(ID_CARTAO_TARIFA), 0) FROM OBRIX_PDV.CARTAO_TARIFA
