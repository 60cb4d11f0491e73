/* Whether the company's month already holds a returned note (the month's return of its own
   sale), so that a month configured twice gets its documents once. */
SELECT COUNT(*)
  FROM OBRIX_NFE.NOTA_FISCAL_DEVOLUCAO D
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL_DEVOLUCAO
 WHERE N.CODIGO_EMPRESA = :empresa
   AND N.DATA_EMISSAO >= :inicio AND N.DATA_EMISSAO < :fim
