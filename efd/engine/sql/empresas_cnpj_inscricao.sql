/* The establishment group of the run's company: the companies of the same trimmed CNPJ and
   state registration. The run puts them once into :chave_empresas; every statement reads that list. */
SELECT E.CODIGO_EMPRESA
  FROM OBRIX_FIS.EMPRESA E,
       OBRIX_FIS.EMPRESA B
 WHERE B.CODIGO_EMPRESA = :codigo_empresa
   AND TRIM(E.CGC) = TRIM(B.CGC)
   AND NVL(TRIM(E.INSCRICAO_ESTADUAL), ' ') = NVL(TRIM(B.INSCRICAO_ESTADUAL), ' ')
 ORDER BY E.CODIGO_EMPRESA
