/* Q_RegistroK230: the production orders of the period per product, cost order and grouping (the
   month, the day or the order, by :tipo_agrupamento): own production lots, the manual
   production of products moved by hand and the slaughter of the group's lines, less the
   leftovers of the orders' deboning, of orders that are not joint production (in a layout without
   joint-production records, :conjunta_como_producao 1, those too: their orders are production, K230
   with its K235) on lines that are not third-party industrialisation. The dates are clamped to the
   period; an order still open at the period's end has no end date (a grouping with one open order
   too). By month the grouping spans the earliest start and the latest end. With
   :k230_inicio_programado 1 (the row's InicioK230Programado: "010" to "013") DT_INI_OP is the
   order's programming day as it stands (the earliest of the grouping by month), also when the
   order was programmed in an earlier period (never after the period's end): the date the order
   began, as the files of these layouts carry it; the range the K235 lines read (DT_INICIO) stays
   clamped to the period, so that no consumption of an earlier month is written, and the end date
   stays clamped (a conclusion date must lie in the period). DT_INICIO, DT_FINAL (the range of the
   K235 lines), QTDE_ENC, the product, the cost order and the grouping (which orders' inputs K235
   reads) are not written. */
SELECT 'K230' REG,
       CASE WHEN :k230_inicio_programado = 1 THEN G.INICIO_OP ELSE G.DT_INICIO END DT_INI_OP,
       G.DT_FINAL DT_FIN_OP,
       G.COD_DOC_OP,
       G.COD_ITEM,
       G.QTDE_ENC QTD_ENC,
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
               MIN(C.INICIO_OP) INICIO_OP,
               CASE WHEN COUNT(C.FIM) < COUNT(*) THEN NULL ELSE MAX(C.FIM) END DT_FINAL,
               SUM(C.QUANTIDADE) QTDE_ENC
          FROM (SELECT O.COD_ITEM, O.SEQUENCIAL_PRODUTO, O.TIPO_PROCESSO, O.ORDEM_CUSTO, O.QUANTIDADE,
                       CASE :tipo_agrupamento
                            WHEN 0 THEN TO_CHAR(O.PROGRAMACAO, 'YYYYMM')
                            WHEN 1 THEN TO_CHAR(O.PROGRAMACAO, 'YYYYMMDD')
                            ELSE TO_CHAR(O.ID_TABELA_PCP) END AGRUPAMENTO,
                       CASE WHEN O.PROGRAMACAO < :data_inicial THEN :data_inicial
                            WHEN O.PROGRAMACAO >= TRUNC(:data_final) + 1 THEN :data_final
                            ELSE O.PROGRAMACAO END INICIO,
                       CASE WHEN O.PROGRAMACAO >= TRUNC(:data_final) + 1 THEN :data_final ELSE O.PROGRAMACAO END INICIO_OP,
                       CASE WHEN O.ENCERRAMENTO IS NULL OR O.ENCERRAMENTO >= TRUNC(:data_final) + 1 THEN NULL
                            WHEN O.ENCERRAMENTO < :data_inicial THEN :data_inicial
                            ELSE O.ENCERRAMENTO END FIM
                  FROM OBRIX_FIS.V_EFD_K_PRODUCAO O
                 WHERE O.PRODUCAO = 1
                   AND (O.PRODUCAO_CONJUNTA = 0 OR :conjunta_como_producao = 1)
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
         GROUP BY C.COD_ITEM, C.SEQUENCIAL_PRODUTO, C.TIPO_PROCESSO, C.ORDEM_CUSTO, C.AGRUPAMENTO,
                  CASE WHEN :tipo_agrupamento = 0 THEN NULL ELSE C.INICIO END,
                  CASE WHEN :tipo_agrupamento = 0 THEN NULL ELSE C.FIM END) G
 WHERE G.QTDE_ENC > 0
 ORDER BY G.COD_DOC_OP, G.DT_INICIO, G.COD_ITEM
