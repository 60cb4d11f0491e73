/* The joint production of the period into the run's work table, one row per order and product,
   from the block K production rows: own production lots, the manual production of products
   moved by hand and the slaughter of the group's lines, of joint orders on lines that are not
   third-party industrialisation; the leftovers of the orders' deboning are kept beside the
   quantity (SOBRA). A slaughter lot is the joint order's only when that order is the first of
   its line and day, joint or not (the row source gives each lot to one order). The start is the
   order's programming day; the end its closing day, empty while the order is open at the
   period's end and never before the period's start. The document is the cost order and the
   grouping (the month, the day or the order, by :tipo_agrupamento); the K290 key adds the
   dates when grouped per day or order. */
INSERT INTO OBRIX_PCP.TEMP_EFD_PRODUCAO_CONJUNTA
       (CHAVE_K290, COD_DOC_OP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, COD_ITEM, INICIO, FIM,
        QUANTIDADE, SOBRA)
SELECT D.COD_DOC_OP ||
       CASE WHEN :tipo_agrupamento = 0 THEN NULL
            ELSE '|' || TO_CHAR(D.INICIO, 'YYYYMMDD') || '|' || TO_CHAR(D.FIM, 'YYYYMMDD') END,
       D.COD_DOC_OP, D.ID_TABELA_PCP, D.SEQUENCIAL_PRODUTO, D.COD_ITEM, D.INICIO, D.FIM,
       D.QUANTIDADE, D.SOBRA
  FROM (SELECT O.ID_TABELA_PCP, O.SEQUENCIAL_PRODUTO, O.COD_ITEM,
               TO_CHAR(O.ORDEM_CUSTO) || '-' ||
               CASE :tipo_agrupamento
                    WHEN 0 THEN TO_CHAR(O.PROGRAMACAO, 'YYYYMM')
                    WHEN 1 THEN TO_CHAR(O.PROGRAMACAO, 'YYYYMMDD')
                    ELSE TO_CHAR(O.ID_TABELA_PCP) END COD_DOC_OP,
               O.PROGRAMACAO INICIO,
               CASE WHEN O.ENCERRAMENTO IS NULL OR O.ENCERRAMENTO >= TRUNC(:data_final) + 1 THEN NULL
                    WHEN O.ENCERRAMENTO < :data_inicial THEN :data_inicial
                    ELSE O.ENCERRAMENTO END FIM,
               SUM(CASE WHEN O.FONTE = 'SOBRA' THEN 0 ELSE O.QUANTIDADE END) QUANTIDADE,
               -SUM(CASE WHEN O.FONTE = 'SOBRA' THEN O.QUANTIDADE ELSE 0 END) SOBRA
          FROM OBRIX_FIS.V_EFD_K_PRODUCAO O
         WHERE O.PRODUCAO = 1
           AND O.PRODUCAO_CONJUNTA = 1
           AND ((O.FONTE <> 'MANUAL'
                 AND O.DATA_MOVIMENTO >= :data_inicial AND O.DATA_MOVIMENTO < TRUNC(:data_final) + 1
                 AND O.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas))
                OR (O.FONTE = 'MANUAL'
                    AND EXISTS (SELECT 1
                                  FROM OBRIX_VEN.CONTA_CORRENTE_PRODUTO K
                                  JOIN OBRIX_MAT.ALMOXARIFADO W
                                    ON W.CODIGO_ALMOXARIFADO = K.CODIGO_ALMOXARIFADO
                                 WHERE K.ID_ITEM_TABELA_PCP = O.ID_ITEM_TABELA_PCP
                                   AND K.DATA_SALDO >= :data_inicial AND K.DATA_SALDO < TRUNC(:data_final) + 1
                                   AND W.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN
                                                             WHERE CHAVE = :chave_empresas))))
         GROUP BY O.ID_TABELA_PCP, O.SEQUENCIAL_PRODUTO, O.COD_ITEM, O.ORDEM_CUSTO, O.PROGRAMACAO,
                  O.ENCERRAMENTO
        HAVING SUM(CASE WHEN O.FONTE = 'SOBRA' THEN 0 ELSE O.QUANTIDADE END) > 0) D
