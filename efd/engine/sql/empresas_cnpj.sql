/* The companies of the run company's trimmed CNPJ, whatever their state registration. The run
   puts them once into :chave_empresas; every statement reads that list. */
SELECT E.CODIGO_EMPRESA
  FROM OBRIX_FIS.EMPRESA E,
       OBRIX_FIS.EMPRESA B
 WHERE B.CODIGO_EMPRESA = :codigo_empresa
   AND TRIM(E.CGC) = TRIM(B.CGC)
 ORDER BY E.CODIGO_EMPRESA
