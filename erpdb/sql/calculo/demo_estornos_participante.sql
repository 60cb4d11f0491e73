/* A partner of the company's own state for its own-consumption documents. */
SELECT MIN(EN.ID_ENTIDADE)
  FROM OBRIX_VEN.ENTIDADE EN, OBRIX_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = :empresa AND EN.UF = E.UF AND EN.TIPO = 'J'
