/* A production family by its description (the first one). */
SELECT MIN(F.CODIGO_FAMILIA)
  FROM OBRIX_PCP.FAMILIA F
 WHERE F.DESCRICAO = :descricao
