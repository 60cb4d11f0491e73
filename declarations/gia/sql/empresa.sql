/* GIA: the company of the run, found only among the companies the session may see; its
   state decides the layout. */
SELECT E.CODIGO_EMPRESA, E.UF
  FROM OBRIX_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND OBRIX.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1
