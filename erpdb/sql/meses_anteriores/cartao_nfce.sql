/* The card sales of an older month: the company's authorised NFC-e of the month, in the order of
   their issue, with their totals. */
SELECT N.ID_NOTA_FISCAL, N.DOCUMENTO, N.DATA_EMISSAO, N.VALOR_TOTAL
  FROM OBRIX_NFE.NOTA_FISCAL N
 WHERE N.CODIGO_EMPRESA = :empresa
   AND N.TIPO_DOCUMENTO = 1
   AND N.MODELO = '65'
   AND N.SITUACAO_NFE = 'A'
   AND N.DATA_EMISSAO >= :inicio AND N.DATA_EMISSAO < :fim
   AND N.VALOR_TOTAL > 0
 ORDER BY N.DATA_EMISSAO, N.ID_NOTA_FISCAL
