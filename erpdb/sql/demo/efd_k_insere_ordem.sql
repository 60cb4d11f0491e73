INSERT INTO OBRIX_PCP.TABELA_PCP (ID_TABELA_PCP, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, CODIGO_FAMILIA, DATA_PROGRAMACAO,
                                  DATA_ENCERRAMENTO, DATA_FECHAMENTO, OPERACAO, ORIGEM, PRODUCAO_CONJUNTA)
VALUES (:id, :empresa, :linha, :familia, :programacao, :encerramento, :fechamento, :operacao, :origem, 0)
