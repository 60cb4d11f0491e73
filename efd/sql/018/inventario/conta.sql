/* An active account by its number, of the company or of a company that has the company as a branch. */
SELECT C.DESCRICAO, C.CODIGO_CONTA_CONTABIL
  FROM OBRIX_FIS.CONTA_CONTABIL C
 WHERE C.CLASSIFICACAO = :conta
   AND NVL(C.ATIVA, 1) = 1
   AND (C.CODIGO_EMPRESA = :codigo_empresa
        OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM OBRIX_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :codigo_empresa))
