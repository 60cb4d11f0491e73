/* The states where the company is registered as ICMS-ST substitute (EFD 0015). */
SELECT UF
  FROM OBRIX_FIS.SUBSTITUTO_TRIBUTARIO
 WHERE CODIGO_EMPRESA = :empresa
 ORDER BY UF
