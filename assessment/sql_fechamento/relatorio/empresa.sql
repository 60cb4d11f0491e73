/*PRG#3030*/
-- The company of the register's header, its CNPJ and state registration as digits only.
SELECT USER USUARIO, E.RAZAO_SOCIAL,
       TRANSLATE(E.CGC, 'X.-/\; ', 'X') CGC,
       TRANSLATE(E.INSCRICAO_ESTADUAL, 'X.-/\; ', 'X') INSCRICAO_ESTADUAL
  FROM OBRIX_FIS.EMPRESA E
 WHERE E.CODIGO_EMPRESA = :CODIGO_EMPRESA
