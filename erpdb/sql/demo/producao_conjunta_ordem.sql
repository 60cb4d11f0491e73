/* The joint production order of the month's milling, programmed and closed in the month. */
INSERT INTO OBRIX_PCP.TABELA_PCP
       (ID_TABELA_PCP, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, CODIGO_FAMILIA, DATA_PROGRAMACAO,
        DATA_ENCERRAMENTO, OPERACAO, ORIGEM, PRODUCAO_CONJUNTA)
VALUES (:ordem, :empresa, :linha, :familia, :programacao, :encerramento, 'P', 'M', 1)
