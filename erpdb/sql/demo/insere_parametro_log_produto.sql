INSERT INTO OBRIX.PARAMETRO_LOG (ID_PARAMETRO_LOG, TABELA, CAMPO, CHAVE, VALOR_ANTERIOR, VALOR_NOVO,
                                 DATA, USUARIO)
VALUES (1, 'OBRIX_VEN.PRODUTO', 'DESCRICAO', :chave, 'Biscoito recheado de chocolate 130 g',
        'Biscoito recheado de chocolate 140 g', :d, 'CADASTRO')
