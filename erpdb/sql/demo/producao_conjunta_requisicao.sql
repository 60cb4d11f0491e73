/* A material requisition served to the order from the company's warehouse. */
INSERT INTO OBRIX_MAT.REQUISICAO
       (ID_REQUISICAO, CODIGO_EMPRESA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, DATA_ATENDIMENTO,
        QUANTIDADE_RETIRADA, ID_TABELA_PCP)
VALUES (:requisicao, :empresa, :material, :almoxarifado, :atendimento, :quantidade, :ordem)
