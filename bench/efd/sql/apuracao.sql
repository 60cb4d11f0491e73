/* The demo month's ICMS assessment of the company (the run's IdApuracaoIcms). */
SELECT MIN(A.ID_APURACAO_ICMS) ID_APURACAO_ICMS
  FROM OBRIX_FIS.APURACAO_ICMS A
 WHERE A.CODIGO_EMPRESA = :empresa
   AND A.ANO = :ano
   AND A.MES = :mes
