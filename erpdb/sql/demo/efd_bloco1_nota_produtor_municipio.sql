/* The producer's municipality on those purchases (the IBGE code of the producer's city). */
UPDATE OBRIX_NFE.NOTA_FISCAL N
   SET CODIGO_MUNICIPIO = (SELECT C.CODIGO_MUNICIPIO_IBGE
                             FROM OBRIX_VEN.ENTIDADE P
                             JOIN OBRIX_FIN.CIDADE C ON C.ID_CIDADE = P.ID_CIDADE
                            WHERE P.ID_ENTIDADE = N.ID_ENTIDADE)
 WHERE N.CODIGO_MUNICIPIO IS NULL
   AND N.ID_NOTA_FISCAL IN (SELECT NE.ID_NOTA_FISCAL
                              FROM OBRIX_MAT.NOTA_ENTRADA NE
                              JOIN OBRIX_MAT.CATEGORIA_NOTA_ENTRADA C
                                ON C.SEQUENCIAL_CATEGORIA_ENTRADA = NE.SEQUENCIAL_CATEGORIA_ENTRADA
                             WHERE C.DESCRICAO = 'Compra de produtor rural')
