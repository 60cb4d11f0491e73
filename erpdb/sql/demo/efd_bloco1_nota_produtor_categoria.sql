/* The month's purchases from rural producers (natural persons of the company's own state) of
   the companies that keep register 1400, without ICMS credit, take the producers' entry category,
   also when another area's rows gave them one. */
UPDATE OBRIX_MAT.NOTA_ENTRADA
   SET SEQUENCIAL_CATEGORIA_ENTRADA = (SELECT MAX(C.SEQUENCIAL_CATEGORIA_ENTRADA)
                                         FROM OBRIX_MAT.CATEGORIA_NOTA_ENTRADA C
                                        WHERE C.DESCRICAO = 'Compra de produtor rural')
 WHERE ORIGEM = 'FE'
   AND ID_NOTA_FISCAL IN (SELECT N.ID_NOTA_FISCAL
                            FROM OBRIX_NFE.NOTA_FISCAL N
                            JOIN OBRIX_VEN.ENTIDADE P ON P.ID_ENTIDADE = N.ID_ENTIDADE
                            JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA
                           WHERE N.TIPO_DOCUMENTO = 0
                             AND P.TIPO = 'F'
                             AND P.UF = E.UF
                             AND E.GERA_BLOCO_1400 = 1
                             AND NOT EXISTS (SELECT 1 FROM OBRIX_NFE.ITEM_NOTA I
                                              WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL AND NVL(I.VALOR_ICMS, 0) > 0)
                             AND N.DATA_EMISSAO >= :inicio AND N.DATA_EMISSAO < ADD_MONTHS(:inicio, 1))
