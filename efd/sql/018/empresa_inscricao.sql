/* The run's company and the digits of its state registration as the file's opening record writes
   it: the run refuses a company whose registration holds no digit but zeros (missing, blank, zeros
   or "ISENTO"). */
SELECT E.CODIGO_EMPRESA,
       TRIM(E.RAZAO_SOCIAL) RAZAO_SOCIAL,
       NVL(OBRIX.SO_NUMERO(E.INSCRICAO_ESTADUAL), ' ') DIGITOS
  FROM OBRIX_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = :codigo_empresa
