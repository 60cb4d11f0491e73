/* Q_RegistroK291: the items a joint-production document produced, from the run's work table:
   per product, the quantity produced (up to six decimals, without trailing zeros). QTDE_ENC (the
   production less its leftovers) is not written. */
SELECT 'K291' REG,
       X.COD_ITEM,
       REPLACE(RTRIM(RTRIM(TO_CHAR(ROUND(SUM(X.QUANTIDADE), 6), 'FM9999999999999990.000000'),
                           '0'), '.'), '.', ',') QTD,
       SUM(X.QUANTIDADE) - SUM(X.SOBRA) QTDE_ENC
  FROM OBRIX_PCP.TEMP_EFD_PRODUCAO_CONJUNTA X
 WHERE X.CHAVE_K290 = :chave_k290
 GROUP BY X.COD_ITEM
HAVING ROUND(SUM(X.QUANTIDADE), 6) > 0
 ORDER BY X.COD_ITEM
