/* The company's fiscal printer of that series, when the demo has made it already. */
SELECT MAX(SEQUENCIAL_PDV) FROM OBRIX_FIN.PDV WHERE CODIGO_EMPRESA = :empresa AND SERIE_NOTA = :serie
