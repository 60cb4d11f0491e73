UPDATE OBRIX_MAT.NOTA_ENTRADA
   SET SEQUENCIAL_CATEGORIA_ENTRADA = (SELECT MAX(SEQUENCIAL_CATEGORIA_ENTRADA)
                                         FROM OBRIX_MAT.CATEGORIA_NOTA_ENTRADA
                                        WHERE REGISTRO_88_GRF = 1)
 WHERE SEQUENCIAL_NOTA_ENTRADA IN (SELECT MIN(NE.SEQUENCIAL_NOTA_ENTRADA)
                                     FROM OBRIX_MAT.NOTA_ENTRADA NE
                                     JOIN OBRIX_NFE.NOTA_FISCAL N
                                          ON N.ID_NOTA_FISCAL = NE.ID_NOTA_FISCAL
                                    WHERE N.CODIGO_EMPRESA = :e
                                      AND N.MODELO = '55'
                                      AND N.SITUACAO_NFE = 'A'
                                      AND N.DATA_SAIDA_ENTRADA BETWEEN :ini AND :fim)
