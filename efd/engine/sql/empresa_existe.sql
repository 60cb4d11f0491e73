/* A company of the run's list: its row, or none when the code names no company. */
SELECT E.CODIGO_EMPRESA
  FROM OBRIX_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = :codigo_empresa
