/* The sales category of the returns of purchases of the month of the company's establishment group that
   have none. */
UPDATE OBRIX_MAT.NOTA_SAIDA
   SET SEQUENCIAL_CATEGORIA_PEDIDO = :categoria
 WHERE SEQUENCIAL_CATEGORIA_PEDIDO IS NULL
   AND ID_NOTA_FISCAL IN (SELECT N.ID_NOTA_FISCAL
                            FROM OBRIX_NFE.NOTA_FISCAL N
                            JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
                           WHERE N.TIPO_DOCUMENTO = 1 AND N.DATA_EMISSAO BETWEEN :ini AND :fim
                             AND TRUNC(I.CFOP) IN (5201, 5202, 6201, 6202)
                             AND N.CODIGO_EMPRESA IN (SELECT EST.CODIGO_EMPRESA FROM OBRIX_FIS.V_EMPRESA_ESTABELECIMENTO EST
                                                       WHERE EST.CODIGO_EMPRESA_BASE = :empresa AND EST.MESMO_ESTABELECIMENTO = 1))
