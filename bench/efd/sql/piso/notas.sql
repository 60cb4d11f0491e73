/* Floor 1: every column of the month's documents of the run's companies (key 5): incoming ones
   by the day of the later of entry and issue date, outgoing ones by the issue day. Two ranges a
   plain query reads over NOTA_FISCAL's date indexes: the documents issued in the period (an
   incoming one not entered after it), and the incoming ones issued before the period and entered
   in it; in document order. */
SELECT N.*
  FROM OBRIX_NFE.NOTA_FISCAL N
 WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND N.DATA_EMISSAO >= :data_inicial AND N.DATA_EMISSAO < TRUNC(:data_final) + 1
   AND (N.TIPO_DOCUMENTO <> 0 OR N.DATA_SAIDA_ENTRADA IS NULL OR N.DATA_SAIDA_ENTRADA < TRUNC(:data_final) + 1)
UNION ALL
SELECT N.*
  FROM OBRIX_NFE.NOTA_FISCAL N
 WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND N.DATA_SAIDA_ENTRADA >= :data_inicial AND N.DATA_SAIDA_ENTRADA < TRUNC(:data_final) + 1
   AND N.TIPO_DOCUMENTO = 0
   AND N.DATA_EMISSAO < :data_inicial
 ORDER BY ID_NOTA_FISCAL
