INSERT INTO OBRIX_MAT.TRIBUTACAO_ENTRADA (ID_TRIBUTACAO_ENTRADA, SEQUENCIAL_NOTA_ENTRADA,
                                          CODIGO_TIPO_IMPOSTO, CODIGO_TIPO_TRIBUTACAO, BASE_CALCULO,
                                          IMPOSTO_CREDITADO)
VALUES (:id, :nota, :imposto, :trib, :base, :valor)
