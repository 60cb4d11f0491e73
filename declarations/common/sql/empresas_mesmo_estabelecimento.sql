/* The establishment of a company: the companies of the same CNPJ and state registration,
   the company itself always included (a company without a CNPJ or a registration is an
   establishment of its own). */
SELECT E.CODIGO_EMPRESA
  FROM OBRIX_FIS.EMPRESA E,
       OBRIX_FIS.EMPRESA B
 WHERE B.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND (E.CODIGO_EMPRESA = B.CODIGO_EMPRESA
        OR (TRIM(E.CGC) = TRIM(B.CGC) AND TRIM(E.INSCRICAO_ESTADUAL) = TRIM(B.INSCRICAO_ESTADUAL)))
 ORDER BY E.CODIGO_EMPRESA
