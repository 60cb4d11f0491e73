/* The run's company alone, as :chave_empresas holds it for a layout whose file covers one company. */
SELECT E.CODIGO_EMPRESA
  FROM OBRIX_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = :codigo_empresa
