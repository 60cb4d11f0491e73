/* A production lot of the order into the company's warehouse. */
INSERT INTO OBRIX_PCP.LOTE_ENTRADA
       (LOTE_ENTRADA, CODIGO_ALMOXARIFADO, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, ESPECIE_MOVIMENTO,
        DATA_PRODUCAO, PESO, QUANTIDADE)
VALUES (:lote, :almoxarifado, :ordem, :produto, 'PRD', :producao, :peso, :quantidade)
