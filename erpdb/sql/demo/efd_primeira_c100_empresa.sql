/* The company as its own partner's register would hold it: name, CNPJ and state registration,
   and the plant's address. */
SELECT E.RAZAO_SOCIAL, E.CGC, E.INSCRICAO_ESTADUAL, E.UF, E.CEP, E.LOGRADOURO, E.NUMERO, E.BAIRRO
  FROM OBRIX_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = :empresa
