/* Q_RegistroK260: the reprocessing and repair orders of the period per order and product (and
   the month, the day or the order, by :tipo_agrupamento): reprocessing lots, the manual
   production and the slaughter of reprocessing orders, less the leftovers of those orders, in
   the establishment group, of orders that are not joint production on lines that are not
   third-party industrialisation. The start is the order's programming day; an order still open
   at the period's end has no return date. What left is the weight deboned for the order, else
   what returned. DT_INICIO, DT_FINAL (the range of the K265 lines), QTDE_ENC, the order and the
   product are not written. */
SELECT 'K260' REG,
       TO_CHAR(G.ID_TABELA_PCP) COD_OP_OS,
       G.COD_ITEM,
       G.DT_INICIO DT_SAIDA,
       CAST(NVL((SELECT SUM(D.PESO)
                   FROM OBRIX_FIS.V_EFD_K_DESOSSA D
                  WHERE D.ID_TABELA_PCP = G.ID_TABELA_PCP
                    AND D.SEQUENCIAL_PRODUTO = G.SEQUENCIAL_PRODUTO), G.QTDE_ENC) AS NUMBER) QTD_SAIDA,
       G.DT_FINAL DT_RET,
       G.QTDE_ENC QTD_RET,
       G.QTDE_ENC,
       G.DT_INICIO,
       NVL(G.DT_FINAL, :data_final) DT_FINAL,
       G.ID_TABELA_PCP,
       G.SEQUENCIAL_PRODUTO
  FROM (SELECT C.COD_ITEM,
               C.SEQUENCIAL_PRODUTO,
               C.ID_TABELA_PCP,
               MIN(C.INICIO) DT_INICIO,
               CASE WHEN COUNT(C.FIM) < COUNT(*) THEN NULL ELSE MAX(C.FIM) END DT_FINAL,
               SUM(C.QUANTIDADE) QTDE_ENC
          FROM (SELECT O.COD_ITEM, O.SEQUENCIAL_PRODUTO, O.TIPO_PROCESSO, O.ORDEM_CUSTO, O.ID_TABELA_PCP,
                       O.QUANTIDADE,
                       CASE :tipo_agrupamento
                            WHEN 0 THEN TO_CHAR(O.PROGRAMACAO, 'YYYYMM')
                            WHEN 1 THEN TO_CHAR(O.PROGRAMACAO, 'YYYYMMDD')
                            ELSE TO_CHAR(O.ID_TABELA_PCP) END AGRUPAMENTO,
                       O.PROGRAMACAO INICIO,
                       CASE WHEN O.ENCERRAMENTO IS NULL OR O.ENCERRAMENTO >= TRUNC(:data_final) + 1 THEN NULL
                            WHEN O.ENCERRAMENTO < :data_inicial THEN :data_inicial
                            ELSE O.ENCERRAMENTO END FIM
                  FROM OBRIX_FIS.V_EFD_K_PRODUCAO O
                 WHERE O.REPROCESSO = 1
                   AND O.PRODUCAO_CONJUNTA = 0
                   AND ((O.FONTE <> 'MANUAL'
                         AND O.DATA_MOVIMENTO >= :data_inicial AND O.DATA_MOVIMENTO < TRUNC(:data_final) + 1
                         AND O.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas))
                        OR (O.FONTE = 'MANUAL'
                            AND EXISTS (SELECT 1
                                          FROM OBRIX_VEN.CONTA_CORRENTE_PRODUTO K
                                          JOIN OBRIX_MAT.ALMOXARIFADO W ON W.CODIGO_ALMOXARIFADO = K.CODIGO_ALMOXARIFADO
                                         WHERE K.ID_ITEM_TABELA_PCP = O.ID_ITEM_TABELA_PCP
                                           AND K.DATA_SALDO >= :data_inicial AND K.DATA_SALDO < TRUNC(:data_final) + 1
                                           AND W.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas))))) C
         GROUP BY C.COD_ITEM, C.SEQUENCIAL_PRODUTO, C.TIPO_PROCESSO, C.ORDEM_CUSTO, C.AGRUPAMENTO, C.ID_TABELA_PCP,
                  CASE WHEN :tipo_agrupamento = 0 THEN NULL ELSE C.INICIO END,
                  CASE WHEN :tipo_agrupamento = 0 THEN NULL ELSE C.FIM END) G
 WHERE G.QTDE_ENC > 0
 ORDER BY G.ID_TABELA_PCP, G.COD_ITEM
