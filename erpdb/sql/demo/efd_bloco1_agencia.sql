/* The agency of the group's bank account, in the company's city. */
INSERT INTO OBRIX_FIN.AGENCIA (ID_AGENCIA, CODIGO_AGENCIA, NOME, CNPJ, UF, ID_CIDADE, LOGRADOURO, NUMERO, BAIRRO)
SELECT (SELECT NVL(MAX(A.ID_AGENCIA), 0) + 1 FROM OBRIX_FIN.AGENCIA A), '1234-5',
       'Banco do Brasil S.A. - Agencia Paulista', '00000000000191', E.UF, P.ID_CIDADE, 'Avenida Paulista', '2163',
       'Bela Vista'
  FROM OBRIX_FIS.EMPRESA E
  JOIN OBRIX_FIN.CEP P ON P.CEP = E.CEP
 WHERE E.CODIGO_EMPRESA = :empresa
