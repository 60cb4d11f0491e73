/* The sales category of the sales of the month of the company's establishment group that
   have none. */
UPDATE OBRIX_MAT.NOTA_SAIDA
   SET SEQUENCIAL_CATEGORIA_PEDIDO = :categoria
 WHERE SEQUENCIAL_CATEGORIA_PEDIDO IS NULL
   AND ID_NOTA_FISCAL IN (SELECT N.ID_NOTA_FISCAL
                            FROM OBRIX_NFE.NOTA_FISCAL N
                            JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
                           WHERE N.TIPO_DOCUMENTO = 1 AND N.DATA_EMISSAO BETWEEN :ini AND :fim
                             AND TRUNC(I.CFOP) IN (5101, 6101, 6107)
                             AND N.CODIGO_EMPRESA IN (SELECT G2.CODIGO_EMPRESA FROM OBRIX_FIS.EMPRESA G1, OBRIX_FIS.EMPRESA G2
                                    WHERE G1.CODIGO_EMPRESA = :empresa AND TRIM(G2.CGC) = TRIM(G1.CGC)
                                      AND TRIM(G2.INSCRICAO_ESTADUAL) = TRIM(G1.INSCRICAO_ESTADUAL)))
