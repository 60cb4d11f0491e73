/* The second company's first sale whose access key was lost: one of the month's ordinary notes
   (issued at midnight), never the sale of the month's last afternoon that every file must hold. */
UPDATE OBRIX_NFE.NOTA_FISCAL
   SET CHAVE_ACESSO = NULL
 WHERE ID_NOTA_FISCAL = (SELECT MIN(N.ID_NOTA_FISCAL)
                           FROM OBRIX_NFE.NOTA_FISCAL N
                          WHERE N.CODIGO_EMPRESA = 2
                            AND N.TIPO_DOCUMENTO = 1
                            AND N.MODELO = '55'
                            AND N.DATA_EMISSAO = TRUNC(N.DATA_EMISSAO)
                            AND NVL(N.SITUACAO_NFE, 'A') = 'A')
