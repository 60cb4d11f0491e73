UPDATE OBRIX_NFE.NOTA_FISCAL
   SET CHAVE_ACESSO = NULL
 WHERE ID_NOTA_FISCAL = (SELECT MIN(N.ID_NOTA_FISCAL)
                           FROM OBRIX_NFE.NOTA_FISCAL N
                          WHERE N.CODIGO_EMPRESA = 2
                            AND N.TIPO_DOCUMENTO = 1
                            AND N.MODELO = '55'
                            AND NVL(N.SITUACAO_NFE, 'A') = 'A')
