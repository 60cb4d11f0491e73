/* Q_RegistroK220: the internal reclassifications of the period in the establishment group, per
   day, origin and destination item: composed items of incoming notes, stock adjustments of a
   slaughter price lot, shipments of lots under another product, reclassification orders and
   closed product transformations. An item is its product's code, else "M" and the material
   code; both need an EFD type kept in stock. A movement into the same item is no
   reclassification. CODIGO_MATERIAL_ORI/DEST and TIPO_ORI/DEST are read by the collection pass,
   not written. The layouts "009" to "011" have one quantity (QTD): the row's CamposRenomeados
   takes QTD_ORI for it and the file writes the fields their table has. */
SELECT 'K220' REG,
       K.DATA_MOV DT_MOV,
       K.COD_ITEM_ORI,
       K.COD_ITEM_DEST,
       K.QTDE QTD_ORI,
       K.QTDE QTD_DEST,
       K.CODIGO_MATERIAL_ORI,
       K.TIPO_ORI,
       K.CODIGO_MATERIAL_DEST,
       K.TIPO_DEST
  FROM (SELECT S.DATA_MOV,
               NVL(PO.CODIGO_PRODUTO, 'M' || TO_CHAR(MO.CODIGO_MATERIAL)) COD_ITEM_ORI,
               MO.CODIGO_MATERIAL CODIGO_MATERIAL_ORI,
               CASE WHEN PO.CODIGO_PRODUTO IS NULL THEN 'M' ELSE 'P' END TIPO_ORI,
               NVL(PD.CODIGO_PRODUTO, 'M' || TO_CHAR(MD.CODIGO_MATERIAL)) COD_ITEM_DEST,
               MD.CODIGO_MATERIAL CODIGO_MATERIAL_DEST,
               CASE WHEN PD.CODIGO_PRODUTO IS NULL THEN 'M' ELSE 'P' END TIPO_DEST,
               SUM(S.QUANTIDADE) QTDE
          FROM (/* composed items of incoming notes: the note item's product into the composed one */
                SELECT TRUNC(N.DATA_ENTRADA) DATA_MOV,
                       (SELECT MIN(P.SEQUENCIAL_PRODUTO) FROM OBRIX_VEN.PRODUTO P
                         WHERE P.CODIGO_MATERIAL = IE.CODIGO_MATERIAL AND NVL(P.PRINCIPAL, 1) = 1) PRODUTO_ORI,
                       IE.CODIGO_MATERIAL MATERIAL_ORI,
                       (SELECT MIN(P.SEQUENCIAL_PRODUTO) FROM OBRIX_VEN.PRODUTO P
                         WHERE P.CODIGO_MATERIAL = IC.CODIGO_MATERIAL AND NVL(P.PRINCIPAL, 1) = 1) PRODUTO_DEST,
                       IC.CODIGO_MATERIAL MATERIAL_DEST,
                       (SELECT SUM(C.QUANTIDADE) FROM OBRIX_MAT.CONTA_CORRENTE_ESTOQUE C
                         WHERE C.SEQUENCIAL_ITEM_ENTRADA = IC.SEQUENCIAL_ITEM_ENTRADA
                           AND C.CODIGO_MATERIAL = IC.CODIGO_MATERIAL
                           AND C.OPERACAO = 'E') QUANTIDADE
                  FROM OBRIX_MAT.ITEM_ENTRADA_COMPOSTO IC
                  JOIN OBRIX_MAT.ITEM_ENTRADA IE ON IE.SEQUENCIAL_ITEM_ENTRADA = IC.SEQUENCIAL_ITEM_ENTRADA
                  JOIN OBRIX_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = IE.SEQUENCIAL_NOTA_ENTRADA
                 WHERE N.DATA_ENTRADA >= :data_inicial AND N.DATA_ENTRADA < TRUNC(:data_final) + 1
                   AND N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                UNION ALL
                /* stock adjustments of a slaughter price lot: the material taken out into the one put in */
                SELECT A.DATA_MOV, NULL, A.MATERIAL_ORI, NULL, A.MATERIAL_DEST, A.QUANTIDADE
                  FROM (SELECT TRUNC(C.DATA_SALDO) DATA_MOV,
                               MAX(CASE WHEN C.OPERACAO = 'S' THEN C.CODIGO_MATERIAL END) MATERIAL_ORI,
                               MAX(CASE WHEN C.OPERACAO = 'E' THEN C.CODIGO_MATERIAL END) MATERIAL_DEST,
                               SUM(CASE WHEN C.OPERACAO = 'E' THEN C.QUANTIDADE ELSE 0 END) QUANTIDADE
                          FROM OBRIX_MAT.CONTA_CORRENTE_ESTOQUE C
                         WHERE C.ID_ACERTO IS NOT NULL
                           AND C.ID_LOTE_ABATE_PRECO IS NOT NULL
                           AND C.DATA_SALDO >= :data_inicial AND C.DATA_SALDO < TRUNC(:data_final) + 1
                           AND C.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                         GROUP BY C.ID_LOTE_ABATE_PRECO, TRUNC(C.DATA_SALDO)) A
                 WHERE A.MATERIAL_ORI IS NOT NULL
                   AND A.MATERIAL_DEST IS NOT NULL
                UNION ALL
                /* shipments: the product of the shipped lot into the product the order item entered */
                SELECT TRUNC(K.DATA_SALDO), L.SEQUENCIAL_PRODUTO, NULL, K.SEQUENCIAL_PRODUTO, NULL, L.PESO
                  FROM OBRIX_VEN.ITEM_PEDIDO I
                  JOIN OBRIX_VEN.CONTA_CORRENTE_PRODUTO K ON K.ID_CONTA_CORRENTE_PRODUTO = I.SEQ_CONTA_CORRENTE_ENTRADA
                  JOIN OBRIX_VEN.ITEM_PEDIDO_LOTE L ON L.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO
                 WHERE K.DATA_SALDO >= :data_inicial AND K.DATA_SALDO < TRUNC(:data_final) + 1
                   AND K.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                UNION ALL
                /* reclassification orders: the order's product into the lots of its items' products */
                SELECT TRUNC(T.DATA_PROGRAMACAO),
                       (SELECT O.SEQUENCIAL_PRODUTO FROM OBRIX_PCP.ORDEM_PRODUCAO O
                         WHERE O.ORDEM_PRODUCAO = (SELECT MIN(O2.ORDEM_PRODUCAO) FROM OBRIX_PCP.ORDEM_PRODUCAO O2
                                                    WHERE O2.ID_TABELA_PCP = T.ID_TABELA_PCP)),
                       NULL, E.SEQUENCIAL_PRODUTO, NULL, E.PESO
                  FROM OBRIX_PCP.TABELA_PCP T
                  JOIN OBRIX_PCP.LOTE_ENTRADA E ON E.ID_TABELA_PCP = T.ID_TABELA_PCP
                 WHERE T.OPERACAO = 'C'
                   AND T.DATA_PROGRAMACAO >= :data_inicial AND T.DATA_PROGRAMACAO < TRUNC(:data_final) + 1
                   AND T.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND E.DATA_CANCELAMENTO IS NULL
                   AND EXISTS (SELECT 1 FROM OBRIX_PCP.ITEM_TABELA_PCP I
                                WHERE I.ID_TABELA_PCP = T.ID_TABELA_PCP
                                  AND I.SEQUENCIAL_PRODUTO = E.SEQUENCIAL_PRODUTO)
                UNION ALL
                /* closed product transformations, by the weight of their lots */
                SELECT TRUNC(X.DATA_ENCERRAMENTO), X.SEQUENCIAL_PRODUTO_ORI, NULL, X.SEQUENCIAL_PRODUTO_DEST, NULL,
                       XI.PESO
                  FROM OBRIX_PCP.TRANSFORMACAO_PRODUTO X
                  JOIN OBRIX_PCP.TRANSFORMACAO_PRODUTO_ITEM XI ON XI.ID_TRANSFORMACAO_PRODUTO = X.ID_TRANSFORMACAO_PRODUTO
                 WHERE X.DATA_ENCERRAMENTO >= :data_inicial AND X.DATA_ENCERRAMENTO < TRUNC(:data_final) + 1
                   AND X.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)) S
          LEFT JOIN OBRIX_VEN.PRODUTO PO ON PO.SEQUENCIAL_PRODUTO = S.PRODUTO_ORI
          JOIN OBRIX_MAT.MATERIAL MO ON MO.CODIGO_MATERIAL = NVL(PO.CODIGO_MATERIAL, S.MATERIAL_ORI)
          LEFT JOIN OBRIX_VEN.PRODUTO PD ON PD.SEQUENCIAL_PRODUTO = S.PRODUTO_DEST
          JOIN OBRIX_MAT.MATERIAL MD ON MD.CODIGO_MATERIAL = NVL(PD.CODIGO_MATERIAL, S.MATERIAL_DEST)
         WHERE MO.CODIGO_TIPO_EFD IN ('00', '01', '02', '03', '04', '05', '10')
           AND MD.CODIGO_TIPO_EFD IN ('00', '01', '02', '03', '04', '05', '10')
         GROUP BY S.DATA_MOV, NVL(PO.CODIGO_PRODUTO, 'M' || TO_CHAR(MO.CODIGO_MATERIAL)), MO.CODIGO_MATERIAL,
                  CASE WHEN PO.CODIGO_PRODUTO IS NULL THEN 'M' ELSE 'P' END,
                  NVL(PD.CODIGO_PRODUTO, 'M' || TO_CHAR(MD.CODIGO_MATERIAL)), MD.CODIGO_MATERIAL,
                  CASE WHEN PD.CODIGO_PRODUTO IS NULL THEN 'M' ELSE 'P' END) K
 WHERE K.COD_ITEM_ORI <> K.COD_ITEM_DEST
   AND K.QTDE > 0
 ORDER BY K.DATA_MOV, K.COD_ITEM_ORI, K.COD_ITEM_DEST
