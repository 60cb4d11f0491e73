/* The companies of the run company's CNPJ (its digits), whatever their state registration. The
   run puts them once into :chave_empresas; every statement reads that list. */
SELECT V.CODIGO_EMPRESA
  FROM OBRIX_FIS.V_EMPRESA_ESTABELECIMENTO V
 WHERE V.CODIGO_EMPRESA_BASE = :codigo_empresa
 ORDER BY V.CODIGO_EMPRESA
