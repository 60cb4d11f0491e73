INSERT INTO OBRIX_PCP.TABELA_PCP (ID_TABELA_PCP, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, DATA_PROGRAMACAO,
                                  DATA_ENCERRAMENTO, OPERACAO, ORIGEM, PRODUCAO_CONJUNTA)
VALUES (:id, :empresa, :linha, :programacao, :encerramento, :operacao, :origem, 0)
