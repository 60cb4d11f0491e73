/* Q_Registro1400 of the first generation (layout "004"): the values of the period of Mato
   Grosso's municipal value added per item and municipality (OBRIX_FIS.V_EFD_VALOR_1400_PRIMEIRA):
   the items of the purchases from producers registered "ISENTO" in MT by the producer's
   municipality, and the freight notes collected in MT as "SERVICO TRANSPORTE" by the collection
   city; each value truncated to two decimals. Item codes as 0200 lists them. */
SELECT '1400' REG,
       X.COD_ITEM,
       LPAD(TRIM(X.MUNICIPIO), 7, '0') MUN,
       SUM(TRUNC(X.VALOR, 2)) VALOR
  FROM OBRIX_FIS.V_EFD_VALOR_1400_PRIMEIRA X
 WHERE X.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND X.DATA_EFD >= :data_inicial AND X.DATA_EFD < TRUNC(:data_final) + 1
   AND X.MUNICIPIO IS NOT NULL
 GROUP BY X.COD_ITEM, LPAD(TRIM(X.MUNICIPIO), 7, '0')
 ORDER BY X.COD_ITEM, LPAD(TRIM(X.MUNICIPIO), 7, '0')
