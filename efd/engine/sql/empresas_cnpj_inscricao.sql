/* The establishment of the run's company: the companies whose CNPJ and state registration have
   the same digits (V_EMPRESA_ESTABELECIMENTO). The run puts them once into :chave_empresas; every
   statement reads that list. */
SELECT V.CODIGO_EMPRESA
  FROM OBRIX_FIS.V_EMPRESA_ESTABELECIMENTO V
 WHERE V.CODIGO_EMPRESA_BASE = :codigo_empresa
   AND V.MESMO_ESTABELECIMENTO = 1
 ORDER BY V.CODIGO_EMPRESA
