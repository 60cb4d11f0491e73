/* Q_RegistroK300: the days of the period on which joint-production orders industrialised by
   third parties were closed (lines of the establishment group of third-party industrialisation;
   items of products moved by hand or orders returned from industrialisation), once per day that
   produced something. DATA_PRODUCAO (the day K301 and K302 read) is not written. */
SELECT 'K300' REG,
       D.DATA_PRODUCAO DT_PROD,
       D.DATA_PRODUCAO
  FROM (SELECT TRUNC(T.DATA_ENCERRAMENTO) DATA_PRODUCAO
          FROM OBRIX_PCP.TABELA_PCP T
          JOIN OBRIX_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
          JOIN OBRIX_PCP.ITEM_TABELA_PCP I ON I.ID_TABELA_PCP = T.ID_TABELA_PCP
          JOIN OBRIX_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
         WHERE T.PRODUCAO_CONJUNTA = 1
           AND T.DATA_ENCERRAMENTO >= :data_inicial AND T.DATA_ENCERRAMENTO < TRUNC(:data_final) + 1
           AND L.TIPO_PROCESSO = 'B'
           AND L.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND (P.MOVIMENTACAO_PRODUCAO = 'M' OR T.ORIGEM = 'B')
         GROUP BY TRUNC(T.DATA_ENCERRAMENTO), P.SEQUENCIAL_PRODUTO
        HAVING ROUND(SUM(NVL(I.QUANTIDADE_PRODUZIDA, 0)), 3) > 0) D
 GROUP BY D.DATA_PRODUCAO
 ORDER BY D.DATA_PRODUCAO
