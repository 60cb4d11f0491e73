/* The run's company and its state registration as the file's opening record writes it: the run
   refuses a company whose registration is missing, blank or only zeros. */
SELECT E.CODIGO_EMPRESA,
       TRIM(E.RAZAO_SOCIAL) RAZAO_SOCIAL,
       TRIM(E.INSCRICAO_ESTADUAL) INSCRICAO_ESTADUAL,
       NVL(OBRIX.SO_NUMERO(E.INSCRICAO_ESTADUAL), ' ') DIGITOS
  FROM OBRIX_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = :codigo_empresa
