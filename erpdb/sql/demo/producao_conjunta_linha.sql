/* The company's own mill line. */
INSERT INTO OBRIX_PCP.LINHA_PRODUCAO
       (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, TIPO_PROCESSO, SITUACAO)
VALUES (:linha, :empresa, 'Moinho de trigo', 'P', 'A')
