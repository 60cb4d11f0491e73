/* Q_RegistroK250 of layout "010" (2016): what third parties industrialised for the company, as
   the orders of its industrialisation lines record it: the orders closed (DATA_FECHAMENTO) in the
   period with the items of their return notes that are of EFD type "03" or "04", per closing day
   and item (the key of the record, Guia Prático 2.0.19: DT_PROD and COD_ITEM; several orders
   closed on one day for one item give one line). A material handled as a product is its
   product, any other "M" and its code. DATA_PRODUCAO, SEQUENCIAL_PRODUTO and QTDE (the quantity as
   a number, which K255 completes its lines to) and TIPO, CODIGO_MATERIAL and UNID (read by the
   collection pass) are not written. */
SELECT 'K250' REG,
       X.DATA_PRODUCAO DT_PROD,
       X.COD_ITEM,
       X.QTDE QTD,
       X.DATA_PRODUCAO,
       X.SEQUENCIAL_PRODUTO,
       X.QTDE,
       X.TIPO,
       X.CODIGO_MATERIAL,
       X.UNID
  FROM (SELECT TRUNC(T.DATA_FECHAMENTO) DATA_PRODUCAO,
               CASE WHEN M.TIPO_MATERIAL = 'P' AND PM.CODIGO_PRODUTO IS NOT NULL THEN PM.CODIGO_PRODUTO
                    ELSE 'M' || TO_CHAR(M.CODIGO_MATERIAL) END COD_ITEM,
               CASE WHEN M.TIPO_MATERIAL = 'P' THEN PM.SEQUENCIAL_PRODUTO END SEQUENCIAL_PRODUTO,
               CASE WHEN M.TIPO_MATERIAL = 'P' AND PM.CODIGO_PRODUTO IS NOT NULL THEN 'P' ELSE 'M' END TIPO,
               M.CODIGO_MATERIAL,
               CASE WHEN M.TIPO_MATERIAL = 'P' AND PM.CODIGO_PRODUTO IS NOT NULL THEN PM.UNIDADE_MEDIDA
                    ELSE M.UNIDADE_MEDIDA END UNID,
               SUM(IE.QUANTIDADE) QTDE
          FROM OBRIX_PCP.TABELA_PCP T
          JOIN OBRIX_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
          JOIN OBRIX_PCP.TABELA_PCP_RET_BENEFICIAMENTO R ON R.ID_TABELA_PCP = T.ID_TABELA_PCP
          JOIN OBRIX_MAT.ITEM_ENTRADA IE ON IE.SEQUENCIAL_ITEM_ENTRADA = R.SEQUENCIAL_ITEM_ENTRADA
          JOIN OBRIX_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = IE.SEQUENCIAL_NOTA_ENTRADA
          JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = IE.CODIGO_MATERIAL
          LEFT JOIN OBRIX_VEN.PRODUTO PM ON PM.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND NVL(PM.PRINCIPAL, 1) = 1
         WHERE T.DATA_FECHAMENTO >= :data_inicial
           AND T.DATA_FECHAMENTO < TRUNC(:data_final) + 1
           AND L.TIPO_PROCESSO = 'B'
           AND L.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND M.CODIGO_TIPO_EFD IN ('03', '04')
         GROUP BY TRUNC(T.DATA_FECHAMENTO),
                  CASE WHEN M.TIPO_MATERIAL = 'P' AND PM.CODIGO_PRODUTO IS NOT NULL THEN PM.CODIGO_PRODUTO
                       ELSE 'M' || TO_CHAR(M.CODIGO_MATERIAL) END,
                  CASE WHEN M.TIPO_MATERIAL = 'P' THEN PM.SEQUENCIAL_PRODUTO END,
                  CASE WHEN M.TIPO_MATERIAL = 'P' AND PM.CODIGO_PRODUTO IS NOT NULL THEN 'P' ELSE 'M' END,
                  M.CODIGO_MATERIAL,
                  CASE WHEN M.TIPO_MATERIAL = 'P' AND PM.CODIGO_PRODUTO IS NOT NULL THEN PM.UNIDADE_MEDIDA
                       ELSE M.UNIDADE_MEDIDA END) X
 WHERE X.QTDE > 0
 ORDER BY X.DATA_PRODUCAO, X.COD_ITEM
