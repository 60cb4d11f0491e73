/* The joint production of the period into the run's work table, one row per order and product:
   own production lots and the manual production of products moved by hand, in the establishment
   group's warehouses, and the carcasses of closed slaughter lots of purchase orders on the
   group's lines (each lot under the first joint order of its line programmed on its day), all of
   joint orders on lines that are not third-party industrialisation. The leftovers of the same
   order and product (deboning lots marked as production leftovers, produced in the period) are
   kept beside the quantity, so that each is taken once. The start is the order's programming
   day; the end its closing day, empty while the order is open at the period's end and never
   before the period's start. The document is the cost order and the grouping (the month, the
   day or the order, by :tipo_agrupamento); the K290 key adds the dates when grouped per day or
   order. */
INSERT INTO OBRIX_PCP.TEMP_EFD_PRODUCAO_CONJUNTA
       (CHAVE_K290, COD_DOC_OP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, COD_ITEM, INICIO, FIM, QUANTIDADE, SOBRA)
SELECT D.COD_DOC_OP ||
       CASE WHEN :tipo_agrupamento = 0 THEN NULL
            ELSE '|' || TO_CHAR(D.INICIO, 'YYYYMMDD') || '|' || TO_CHAR(D.FIM, 'YYYYMMDD') END,
       D.COD_DOC_OP, D.ID_TABELA_PCP, D.SEQUENCIAL_PRODUTO, D.COD_ITEM, D.INICIO, D.FIM, D.QUANTIDADE,
       NVL(S.SOBRA, 0)
  FROM (SELECT O.ID_TABELA_PCP, O.SEQUENCIAL_PRODUTO, O.COD_ITEM,
               TO_CHAR(O.ORDEM_CUSTO) || '-' ||
               CASE :tipo_agrupamento
                    WHEN 0 THEN TO_CHAR(O.PROGRAMACAO, 'YYYYMM')
                    WHEN 1 THEN TO_CHAR(O.PROGRAMACAO, 'YYYYMMDD')
                    ELSE TO_CHAR(O.ID_TABELA_PCP) END COD_DOC_OP,
               O.PROGRAMACAO INICIO,
               CASE WHEN O.ENCERRAMENTO IS NULL OR O.ENCERRAMENTO > :data_final THEN NULL
                    WHEN O.ENCERRAMENTO < :data_inicial THEN :data_inicial
                    ELSE O.ENCERRAMENTO END FIM,
               SUM(O.QUANTIDADE) QUANTIDADE
          FROM (SELECT T.ID_TABELA_PCP, P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO COD_ITEM,
                       NVL(F.ORDEM_CUSTO, 1) ORDEM_CUSTO,
                       TRUNC(T.DATA_PROGRAMACAO) PROGRAMACAO, TRUNC(T.DATA_ENCERRAMENTO) ENCERRAMENTO,
                       CASE WHEN P.UNIDADE_MEDIDA = 'KG' THEN NVL(E.PESO, 0) ELSE NVL(E.QUANTIDADE, 0) END QUANTIDADE
                  FROM OBRIX_PCP.LOTE_ENTRADA E
                  JOIN OBRIX_MAT.ALMOXARIFADO W ON W.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO
                  JOIN OBRIX_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = E.ID_TABELA_PCP
                  JOIN OBRIX_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
                  JOIN OBRIX_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = E.SEQUENCIAL_PRODUTO
                  LEFT JOIN OBRIX_PCP.FAMILIA F ON F.CODIGO_FAMILIA = T.CODIGO_FAMILIA
                 WHERE E.ESPECIE_MOVIMENTO = 'PRD'
                   AND E.DATA_CANCELAMENTO IS NULL
                   AND TRUNC(E.DATA_PRODUCAO) BETWEEN :data_inicial AND :data_final
                   AND W.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5)
                   AND NVL(T.OPERACAO, ' ') <> 'C'
                   AND T.PRODUCAO_CONJUNTA = 1
                   AND NVL(L.TIPO_PROCESSO, ' ') <> 'B'
                   AND NVL(P.MOVIMENTACAO_PRODUCAO, ' ') <> 'M'
                UNION ALL
                SELECT T.ID_TABELA_PCP, P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO,
                       NVL(F.ORDEM_CUSTO, 1),
                       TRUNC(T.DATA_PROGRAMACAO), TRUNC(T.DATA_ENCERRAMENTO),
                       CASE WHEN P.UNIDADE_MEDIDA = 'KG' THEN NVL(I.QUANTIDADE, 0) ELSE NVL(I.QUANTIDADE2, 0) END
                  FROM OBRIX_PCP.ITEM_TABELA_PCP I
                  JOIN OBRIX_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = I.ID_TABELA_PCP
                  JOIN OBRIX_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
                  JOIN OBRIX_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
                  LEFT JOIN OBRIX_PCP.FAMILIA F ON F.CODIGO_FAMILIA = T.CODIGO_FAMILIA
                 WHERE T.OPERACAO = 'P'
                   AND T.PRODUCAO_CONJUNTA = 1
                   AND NVL(L.TIPO_PROCESSO, ' ') <> 'B'
                   AND P.MOVIMENTACAO_PRODUCAO = 'M'
                   AND EXISTS (SELECT 1
                                 FROM OBRIX_VEN.CONTA_CORRENTE_PRODUTO K
                                 JOIN OBRIX_MAT.ALMOXARIFADO W ON W.CODIGO_ALMOXARIFADO = K.CODIGO_ALMOXARIFADO
                                WHERE K.ID_ITEM_TABELA_PCP = I.ID_ITEM_TABELA_PCP
                                  AND TRUNC(K.DATA_SALDO) BETWEEN :data_inicial AND :data_final
                                  AND W.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5))
                UNION ALL
                SELECT T.ID_TABELA_PCP, P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO,
                       NVL(F.ORDEM_CUSTO, 1),
                       TRUNC(T.DATA_PROGRAMACAO), TRUNC(T.DATA_ENCERRAMENTO),
                       CASE WHEN P.UNIDADE_MEDIDA = 'KG' THEN NVL(C.PESO1, 0) + NVL(C.PESO2, 0) ELSE 1 END
                  FROM OBRIX_PEC.CARCACA_PESAGEM C
                  JOIN OBRIX_PEC.LOTE_ABATE A ON A.ID_LOTE_ABATE = C.ID_LOTE_ABATE
                  JOIN OBRIX_PEC.ORDEM_COMPRA_GADO G ON G.ID_ORDEM_COMPRA_GADO = A.ID_ORDEM_COMPRA_GADO
                  JOIN OBRIX_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = G.ID_LINHA_PRODUCAO
                  JOIN OBRIX_PEC.ESPECIE_GADO EG ON EG.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO
                  JOIN OBRIX_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = EG.SEQUENCIAL_PRODUTO
                  JOIN OBRIX_PCP.TABELA_PCP T
                    ON T.ID_TABELA_PCP = (SELECT MIN(T1.ID_TABELA_PCP)
                                            FROM OBRIX_PCP.TABELA_PCP T1
                                           WHERE T1.ID_LINHA_PRODUCAO = G.ID_LINHA_PRODUCAO
                                             AND TRUNC(T1.DATA_PROGRAMACAO) = TRUNC(A.DATA)
                                             AND T1.OPERACAO = 'P'
                                             AND T1.ORIGEM = 'M'
                                             AND T1.PRODUCAO_CONJUNTA = 1)
                  LEFT JOIN OBRIX_PCP.GRUPO GR ON GR.CODIGO_GRUPO = P.CODIGO_GRUPO
                  LEFT JOIN OBRIX_PCP.FAMILIA F ON F.CODIGO_FAMILIA = GR.CODIGO_FAMILIA
                 WHERE A.DATA_ENCERRAMENTO IS NOT NULL
                   AND A.USUARIO_ENCERRAMENTO IS NOT NULL
                   AND TRUNC(A.DATA) BETWEEN :data_inicial AND :data_final
                   AND L.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5)
                   AND NVL(L.TIPO_PROCESSO, ' ') <> 'B') O
         GROUP BY O.ID_TABELA_PCP, O.SEQUENCIAL_PRODUTO, O.COD_ITEM, O.ORDEM_CUSTO, O.PROGRAMACAO,
                  O.ENCERRAMENTO) D
  LEFT JOIN (SELECT OP.ID_TABELA_PCP, E.SEQUENCIAL_PRODUTO,
                    SUM(CASE WHEN P.UNIDADE_MEDIDA = 'KG' THEN NVL(E.PESO, 0) ELSE NVL(E.QUANTIDADE, 0) END) SOBRA
               FROM OBRIX_PEC.PESAGEM_DESOSSA PD
               JOIN OBRIX_PCP.LOTE_ENTRADA E ON E.LOTE_ENTRADA = PD.LOTE_ENTRADA
               JOIN OBRIX_PCP.PARAMETRO_LOTE PL ON PL.ID_PARAMETRO_LOTE = E.ID_PARAMETRO_LOTE
               JOIN OBRIX_MAT.ALMOXARIFADO W ON W.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO
               JOIN OBRIX_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = E.SEQUENCIAL_PRODUTO
               LEFT JOIN OBRIX_PCP.GRUPO GR ON GR.CODIGO_GRUPO = P.CODIGO_GRUPO
               JOIN OBRIX_PCP.ORDEM_PRODUCAO OP ON OP.ORDEM_PRODUCAO = PD.ORDEM_PRODUCAO
               JOIN OBRIX_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP
               JOIN OBRIX_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
              WHERE PL.ORIGEM = 'P'
                AND PL.RENDIMENTO = 1
                AND PL.SOBRA_PRODUCAO = 1
                AND NVL(GR.APURACAO_RENDIMENTO, 'P') = 'P'
                AND E.DATA_CANCELAMENTO IS NULL
                AND TRUNC(E.DATA_PRODUCAO) BETWEEN :data_inicial AND :data_final
                AND W.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5)
                AND NVL(T.OPERACAO, ' ') <> 'C'
                AND T.PRODUCAO_CONJUNTA = 1
                AND NVL(L.TIPO_PROCESSO, ' ') <> 'B'
              GROUP BY OP.ID_TABELA_PCP, E.SEQUENCIAL_PRODUTO) S
    ON S.ID_TABELA_PCP = D.ID_TABELA_PCP
   AND S.SEQUENCIAL_PRODUTO = D.SEQUENCIAL_PRODUTO
