/* Floor 1: the month's documents of the run's companies (key 5) with the columns the file writes of
   them (C100, C110, the order of the records) and each one's entry or exit note, read by the note's
   key as the run reads it for the document's origin, category and order: incoming ones by the day of
   the later of entry and issue date, outgoing ones by the issue day. Two ranges a plain query reads
   over NOTA_FISCAL's date indexes: the documents issued in the period (an incoming one not entered
   after it), and the incoming ones issued before the period and entered in it; in document order. */
SELECT N.ID_NOTA_FISCAL, N.TIPO_DOCUMENTO, N.EMITENTE, N.ID_ENTIDADE, N.MODELO, N.COD_SIT, N.SERIE,
       N.DOCUMENTO, N.CHAVE_ACESSO, N.DATA_EMISSAO, N.DATA_SAIDA_ENTRADA, N.FORMA_PAGAMENTO,
       N.MODALIDADE_FRETE, N.VALOR_TOTAL, N.TOTAL_PRODUTOS, N.OBSERVACOES, N.REGISTRO_EFD,
       NE.SEQUENCIAL_NOTA_ENTRADA, NE.ORIGEM ORIGEM_ENTRADA, NE.SEQUENCIAL_CATEGORIA_ENTRADA,
       NS.SEQUENCIAL_NOTA_SAIDA, NS.ORIGEM ORIGEM_SAIDA, NS.SEQUENCIAL_CATEGORIA_PEDIDO, NS.SEQUENCIAL_PEDIDO
  FROM (SELECT N.ID_NOTA_FISCAL
          FROM OBRIX_NFE.NOTA_FISCAL N
         WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND N.DATA_EMISSAO >= :data_inicial AND N.DATA_EMISSAO < TRUNC(:data_final) + 1
           AND (N.TIPO_DOCUMENTO <> 0 OR N.DATA_SAIDA_ENTRADA IS NULL OR N.DATA_SAIDA_ENTRADA < TRUNC(:data_final) + 1)
        UNION ALL
        SELECT N.ID_NOTA_FISCAL
          FROM OBRIX_NFE.NOTA_FISCAL N
         WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND N.DATA_SAIDA_ENTRADA >= :data_inicial AND N.DATA_SAIDA_ENTRADA < TRUNC(:data_final) + 1
           AND N.TIPO_DOCUMENTO = 0
           AND N.DATA_EMISSAO < :data_inicial) D
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL
  LEFT JOIN OBRIX_MAT.NOTA_ENTRADA NE ON NE.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  LEFT JOIN OBRIX_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 ORDER BY N.ID_NOTA_FISCAL
