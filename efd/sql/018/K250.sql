/* Q_RegistroK250: what third parties industrialised for the establishment group: the orders
   (not joint production, unless :conjunta_como_producao) on industrialisation lines of the group closed in the period, per
   closing day and product, of products moved by hand or of orders that came from an
   industrialisation return. DATA_PRODUCAO and SEQUENCIAL_PRODUTO (which K255 lines belong to
   the line) and TIPO, CODIGO_MATERIAL and UNID (read by the collection pass) are not written. */
SELECT 'K250' REG,
       X.DATA_PRODUCAO DT_PROD,
       X.COD_ITEM,
       X.QTDE QTD,
       X.DATA_PRODUCAO,
       X.SEQUENCIAL_PRODUTO,
       'P' TIPO,
       X.CODIGO_MATERIAL,
       X.UNID
  FROM (SELECT TRUNC(T.DATA_ENCERRAMENTO) DATA_PRODUCAO,
               P.CODIGO_PRODUTO COD_ITEM,
               P.SEQUENCIAL_PRODUTO,
               P.CODIGO_MATERIAL,
               P.UNIDADE_MEDIDA UNID,
               SUM(I.QUANTIDADE_PRODUZIDA) QTDE
          FROM OBRIX_PCP.TABELA_PCP T
          JOIN OBRIX_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
          JOIN OBRIX_PCP.ITEM_TABELA_PCP I ON I.ID_TABELA_PCP = T.ID_TABELA_PCP
          JOIN OBRIX_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
         WHERE T.DATA_ENCERRAMENTO >= :data_inicial AND T.DATA_ENCERRAMENTO < TRUNC(:data_final) + 1
           AND (NVL(T.PRODUCAO_CONJUNTA, 0) = 0 OR :conjunta_como_producao = 1)
           AND L.TIPO_PROCESSO = 'B'
           AND L.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND (P.MOVIMENTACAO_PRODUCAO = 'M' OR T.ORIGEM = 'B')
         GROUP BY TRUNC(T.DATA_ENCERRAMENTO), P.CODIGO_PRODUTO, P.SEQUENCIAL_PRODUTO, P.CODIGO_MATERIAL,
                  P.UNIDADE_MEDIDA) X
 WHERE X.QTDE > 0
 ORDER BY X.DATA_PRODUCAO, X.COD_ITEM
