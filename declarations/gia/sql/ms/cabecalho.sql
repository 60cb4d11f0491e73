/* GIA MS, the prefix of every line: the company's state registration. */
SELECT E.INSCRICAO_ESTADUAL
  FROM OBRIX_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA
