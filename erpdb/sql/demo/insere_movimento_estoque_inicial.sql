INSERT INTO OBRIX_MAT.CONTA_CORRENTE_ESTOQUE (ID_CONTA_CORRENTE_ESTOQUE, CODIGO_EMPRESA,
                                              CODIGO_ALMOXARIFADO, CODIGO_MATERIAL, DATA_SALDO,
                                              OPERACAO, QUANTIDADE, VALOR, ORIGEM)
VALUES (:id, :e, :alm, :m, :d, 'E', :q, :v, 'SI')
