/* The company lookup of the first generation's window: the companies the session's user may work
   with ("Empresa", "Razão Social" with the code in front, "UF"). */
SELECT E.CODIGO_EMPRESA "Empresa",
       '(' || LPAD(TO_CHAR(E.CODIGO_EMPRESA), 2, '0') || ') ' || E.RAZAO_SOCIAL "Razão Social",
       E.UF "UF"
  FROM OBRIX_FIS.EMPRESA E
 WHERE OBRIX.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1
 ORDER BY E.CODIGO_EMPRESA
