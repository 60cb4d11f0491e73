INSERT INTO OBRIX_PCP.LOTE_ENTRADA (LOTE_ENTRADA, CODIGO_ALMOXARIFADO, ID_TABELA_PCP, SEQUENCIAL_PRODUTO,
                                    ESPECIE_MOVIMENTO, DATA_PRODUCAO, PESO, QUANTIDADE)
VALUES (:id, :almoxarifado, :ordem, :produto, :especie, :data, :peso, :quantidade)
