/* Whether the company's month already holds the wholesaler's return of the demo (a note of the
   month with its text), so that a month configured twice gets its documents once. */
SELECT COUNT(*)
  FROM OBRIX_NFE.NOTA_FISCAL N
 WHERE N.CODIGO_EMPRESA = :empresa
   AND N.DATA_EMISSAO >= :inicio AND N.DATA_EMISSAO < :fim
   AND N.OBSERVACOES = :texto
