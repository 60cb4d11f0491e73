INSERT INTO OBRIX_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, QUANTIDADE,
                                       QUANTIDADE2, QUANTIDADE_PRODUZIDA)
VALUES (:id, :ordem, :produto, :quantidade, :quantidade, :quantidade)
