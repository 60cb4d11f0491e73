/* Q_RegistroK230: the production orders of the period per product, cost order and grouping (the
   month, the day or the order, by :tipo_agrupamento): own production lots, the manual
   production of products moved by hand and the slaughter of the group's lines, less the
   leftovers of the orders' deboning, of orders that are not joint production on lines that are
   not third-party industrialisation. The dates are
   clamped to the period; an order still open at the period's end has no end date (a grouping with
   one open order too). By month the grouping spans the earliest start and the latest end.
   DT_INICIO, DT_FINAL (the range of the K235 lines), QTDE_ENC, the product, the cost order and
   the grouping (which orders' inputs K235 reads) are not written. */
SELECT 'K230' REG,
       TO_CHAR(G.DT_INICIO, 'DDMMYYYY') DT_INI_OP,
       TO_CHAR(G.DT_FINAL, 'DDMMYYYY') DT_FIN_OP,
       G.COD_DOC_OP,
       G.COD_ITEM,
       REPLACE(TO_CHAR(G.QTDE_ENC, 'FM9999999999999990.000'), '.', ',') QTD_ENC,
       G.QTDE_ENC,
       G.DT_INICIO,
       NVL(G.DT_FINAL, :data_final) DT_FINAL,
       G.SEQUENCIAL_PRODUTO,
       G.ORDEM_CUSTO,
       G.AGRUPAMENTO
  FROM (SELECT C.COD_ITEM,
               C.SEQUENCIAL_PRODUTO,
               C.ORDEM_CUSTO,
               C.AGRUPAMENTO,
               TO_CHAR(C.ORDEM_CUSTO) || '-' || C.AGRUPAMENTO COD_DOC_OP,
               MIN(C.INICIO) DT_INICIO,
               CASE WHEN COUNT(C.FIM) < COUNT(*) THEN NULL ELSE MAX(C.FIM) END DT_FINAL,
               SUM(C.QUANTIDADE) QTDE_ENC
          FROM (SELECT O.COD_ITEM, O.SEQUENCIAL_PRODUTO, O.TIPO_PROCESSO, O.ORDEM_CUSTO, O.QUANTIDADE,
                       CASE :tipo_agrupamento
                            WHEN 0 THEN TO_CHAR(O.PROGRAMACAO, 'YYYYMM')
                            WHEN 1 THEN TO_CHAR(O.PROGRAMACAO, 'YYYYMMDD')
                            ELSE TO_CHAR(O.ID_TABELA_PCP) END AGRUPAMENTO,
                       CASE WHEN O.PROGRAMACAO < :data_inicial THEN :data_inicial
                            WHEN O.PROGRAMACAO > :data_final THEN :data_final
                            ELSE O.PROGRAMACAO END INICIO,
                       CASE WHEN O.ENCERRAMENTO IS NULL OR O.ENCERRAMENTO > :data_final THEN NULL
                            WHEN O.ENCERRAMENTO < :data_inicial THEN :data_inicial
                            ELSE O.ENCERRAMENTO END FIM
                  FROM (SELECT P.CODIGO_PRODUTO COD_ITEM, P.SEQUENCIAL_PRODUTO, L.TIPO_PROCESSO,
                               NVL(F.ORDEM_CUSTO, 1) ORDEM_CUSTO, T.ID_TABELA_PCP,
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
                           AND NVL(T.PRODUCAO_CONJUNTA, 0) = 0
                           AND NVL(L.TIPO_PROCESSO, ' ') <> 'B'
                           AND NVL(P.MOVIMENTACAO_PRODUCAO, ' ') <> 'M'
                        UNION ALL
                        SELECT P.CODIGO_PRODUTO, P.SEQUENCIAL_PRODUTO, L.TIPO_PROCESSO,
                               NVL(F.ORDEM_CUSTO, 1), T.ID_TABELA_PCP,
                               TRUNC(T.DATA_PROGRAMACAO), TRUNC(T.DATA_ENCERRAMENTO),
                               CASE WHEN P.UNIDADE_MEDIDA = 'KG' THEN NVL(I.QUANTIDADE, 0) ELSE NVL(I.QUANTIDADE2, 0) END
                          FROM OBRIX_PCP.ITEM_TABELA_PCP I
                          JOIN OBRIX_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = I.ID_TABELA_PCP
                          JOIN OBRIX_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
                          JOIN OBRIX_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
                          LEFT JOIN OBRIX_PCP.FAMILIA F ON F.CODIGO_FAMILIA = T.CODIGO_FAMILIA
                         WHERE T.OPERACAO = 'P'
                           AND NVL(T.PRODUCAO_CONJUNTA, 0) = 0
                           AND NVL(L.TIPO_PROCESSO, ' ') <> 'B'
                           AND P.MOVIMENTACAO_PRODUCAO = 'M'
                           AND EXISTS (SELECT 1
                                         FROM OBRIX_VEN.CONTA_CORRENTE_PRODUTO K
                                         JOIN OBRIX_MAT.ALMOXARIFADO W ON W.CODIGO_ALMOXARIFADO = K.CODIGO_ALMOXARIFADO
                                        WHERE K.ID_ITEM_TABELA_PCP = I.ID_ITEM_TABELA_PCP
                                          AND TRUNC(K.DATA_SALDO) BETWEEN :data_inicial AND :data_final
                                          AND W.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5))
                        UNION ALL
                        /* slaughter: the closed lots of a day, on the first production order of the
                           line programmed for that day */
                        SELECT P.CODIGO_PRODUTO, P.SEQUENCIAL_PRODUTO, L.TIPO_PROCESSO,
                               NVL(FG.ORDEM_CUSTO, 1), T.ID_TABELA_PCP,
                               TRUNC(T.DATA_PROGRAMACAO), TRUNC(T.DATA_ENCERRAMENTO),
                               CASE WHEN P.UNIDADE_MEDIDA = 'KG' THEN NVL(C.PESO1, 0) + NVL(C.PESO2, 0) ELSE 1 END
                          FROM OBRIX_PEC.CARCACA_PESAGEM C
                          JOIN OBRIX_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = C.ID_LOTE_ABATE
                          JOIN OBRIX_PEC.ORDEM_COMPRA_GADO OC ON OC.ID_ORDEM_COMPRA_GADO = LA.ID_ORDEM_COMPRA_GADO
                          JOIN OBRIX_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = OC.ID_LINHA_PRODUCAO
                          JOIN (SELECT T0.ID_TABELA_PCP, T0.ID_LINHA_PRODUCAO, T0.DATA_PROGRAMACAO, T0.DATA_ENCERRAMENTO,
                                       ROW_NUMBER() OVER (PARTITION BY TRUNC(T0.DATA_PROGRAMACAO), T0.ID_LINHA_PRODUCAO
                                                          ORDER BY T0.ID_TABELA_PCP) PRIMEIRA
                                  FROM OBRIX_PCP.TABELA_PCP T0
                                 WHERE T0.OPERACAO = 'P'
                                   AND T0.ORIGEM = 'M'
                                   AND NVL(T0.PRODUCAO_CONJUNTA, 0) = 0) T
                            ON T.ID_LINHA_PRODUCAO = L.ID_LINHA_PRODUCAO
                           AND TRUNC(T.DATA_PROGRAMACAO) = TRUNC(LA.DATA)
                           AND T.PRIMEIRA = 1
                          JOIN OBRIX_PEC.ESPECIE_GADO G ON G.ID_ESPECIE_GADO = C.ID_ESPECIE_GADO
                          JOIN OBRIX_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = G.SEQUENCIAL_PRODUTO
                          LEFT JOIN OBRIX_PCP.GRUPO GR ON GR.CODIGO_GRUPO = P.CODIGO_GRUPO
                          LEFT JOIN OBRIX_PCP.FAMILIA FG ON FG.CODIGO_FAMILIA = GR.CODIGO_FAMILIA
                         WHERE LA.DATA_ENCERRAMENTO IS NOT NULL
                           AND LA.USUARIO_ENCERRAMENTO IS NOT NULL
                           AND TRUNC(LA.DATA) BETWEEN :data_inicial AND :data_final
                           AND L.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5)
                           AND NVL(L.TIPO_PROCESSO, ' ') <> 'B'
                        UNION ALL
                        /* the leftovers of the order's deboning, taken off what it produced */
                        SELECT P.CODIGO_PRODUTO, P.SEQUENCIAL_PRODUTO, L.TIPO_PROCESSO,
                               NVL(F.ORDEM_CUSTO, 1), T.ID_TABELA_PCP,
                               TRUNC(T.DATA_PROGRAMACAO), TRUNC(T.DATA_ENCERRAMENTO),
                               -(CASE WHEN P.UNIDADE_MEDIDA = 'KG' THEN NVL(E.PESO, 0) ELSE NVL(E.QUANTIDADE, 0) END)
                          FROM OBRIX_PEC.PESAGEM_DESOSSA D
                          JOIN OBRIX_PCP.LOTE_ENTRADA E ON E.LOTE_ENTRADA = D.LOTE_ENTRADA
                          JOIN OBRIX_PCP.PARAMETRO_LOTE PL ON PL.ID_PARAMETRO_LOTE = E.ID_PARAMETRO_LOTE
                          JOIN OBRIX_MAT.ALMOXARIFADO W ON W.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO
                          JOIN OBRIX_PCP.ORDEM_PRODUCAO OP ON OP.ORDEM_PRODUCAO = D.ORDEM_PRODUCAO
                          JOIN OBRIX_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP
                          JOIN OBRIX_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
                          JOIN OBRIX_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = E.SEQUENCIAL_PRODUTO
                          LEFT JOIN OBRIX_PCP.GRUPO GR ON GR.CODIGO_GRUPO = P.CODIGO_GRUPO
                          LEFT JOIN OBRIX_PCP.FAMILIA F ON F.CODIGO_FAMILIA = T.CODIGO_FAMILIA
                         WHERE PL.ORIGEM = 'P'
                           AND PL.RENDIMENTO = 1
                           AND PL.SOBRA_PRODUCAO = 1
                           AND NVL(GR.APURACAO_RENDIMENTO, 'P') = 'P'
                           AND NVL(T.OPERACAO, ' ') <> 'C'
                           AND NVL(T.PRODUCAO_CONJUNTA, 0) = 0
                           AND NVL(L.TIPO_PROCESSO, ' ') <> 'B'
                           AND TRUNC(T.DATA_PROGRAMACAO) BETWEEN :data_inicial AND :data_final
                           AND W.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5)) O) C
         GROUP BY C.COD_ITEM, C.SEQUENCIAL_PRODUTO, C.TIPO_PROCESSO, C.ORDEM_CUSTO, C.AGRUPAMENTO,
                  CASE WHEN :tipo_agrupamento = 0 THEN NULL ELSE C.INICIO END,
                  CASE WHEN :tipo_agrupamento = 0 THEN NULL ELSE C.FIM END) G
 WHERE G.QTDE_ENC > 0
 ORDER BY G.COD_DOC_OP, G.DT_INICIO, G.COD_ITEM
