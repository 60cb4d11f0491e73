SELECT MAX(I.PRECO)
  FROM OBRIX_VEN.ITEM_TABELA_PRECO I
 WHERE I.NSEQ_TABELAPRECO = :tabela
   AND I.SEQUENCIAL_PRODUTO = :produto
   AND I.DATA_VIGENCIA = (SELECT MAX(J.DATA_VIGENCIA)
                            FROM OBRIX_VEN.ITEM_TABELA_PRECO J
                           WHERE J.NSEQ_TABELAPRECO = :tabela
                             AND J.SEQUENCIAL_PRODUTO = :produto
                             AND J.DATA_VIGENCIA <= :data)
