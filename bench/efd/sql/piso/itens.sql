/* Floor 2: every column of the items of the month's documents (floor 1), in document and item
   order. */
SELECT I.*
  FROM OBRIX_NFE.NOTA_FISCAL N
  JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND TRUNC(DECODE(N.TIPO_DOCUMENTO, 0, GREATEST(NVL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO),
                                                 N.DATA_EMISSAO),
                    N.DATA_EMISSAO)) BETWEEN :data_inicial AND TRUNC(:data_final)
 ORDER BY N.ID_NOTA_FISCAL, I.NUMERO_ITEM, I.ID_ITEM_NOTA
