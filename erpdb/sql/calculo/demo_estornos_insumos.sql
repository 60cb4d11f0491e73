/* The entry category of the month's purchases for production of the company's establishment
   group that have none. */
UPDATE OBRIX_MAT.NOTA_ENTRADA
   SET SEQUENCIAL_CATEGORIA_ENTRADA = :categoria
 WHERE SEQUENCIAL_CATEGORIA_ENTRADA IS NULL
   AND ID_NOTA_FISCAL IN (SELECT N.ID_NOTA_FISCAL
                            FROM OBRIX_NFE.NOTA_FISCAL N
                            JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
                           WHERE N.TIPO_DOCUMENTO = 0 AND N.DATA_SAIDA_ENTRADA BETWEEN :ini AND :fim
                             AND TRUNC(I.CFOP) IN (1101, 2101, 3101)
                             AND N.CODIGO_EMPRESA IN (SELECT EST.CODIGO_EMPRESA FROM OBRIX_FIS.V_EMPRESA_ESTABELECIMENTO EST
                                                       WHERE EST.CODIGO_EMPRESA_BASE = :empresa AND EST.MESMO_ESTABELECIMENTO = 1))
