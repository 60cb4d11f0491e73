/* The establishment of a company: the companies whose CNPJ and state registration have the same
   digits (V_EMPRESA_ESTABELECIMENTO), the company itself always included. */
SELECT V.CODIGO_EMPRESA
  FROM OBRIX_FIS.V_EMPRESA_ESTABELECIMENTO V
 WHERE V.CODIGO_EMPRESA_BASE = :CODIGO_EMPRESA
   AND V.MESMO_ESTABELECIMENTO = 1
 ORDER BY V.CODIGO_EMPRESA
