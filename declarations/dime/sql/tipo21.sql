/* DIME record 21: the header of the declaration, one per file: the run's company. */
SELECT E.CODIGO_EMPRESA, E.INSCRICAO_ESTADUAL, E.RAZAO_SOCIAL
  FROM OBRIX_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA
