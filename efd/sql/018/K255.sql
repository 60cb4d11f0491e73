/* Q_RegistroK255: what the industrialiser applied to a K250 line: the items of the notes it
   returned as applied (not of direct application, of an EFD type kept in stock) for the orders
   (not joint production, unless :conjunta_como_producao) on industrialisation lines of the establishment group closed on the
   line's day. An order's returns belong to one K250 line only, its first product, so that no
   consumption is written twice. COD_INS_SUBST is the technical-sheet item of the K250 product
   the material stands in for (its material SUBSTITUIDO). CODIGO_MATERIAL, UNID, TIPO,
   SUBSTITUIDO and TIPO_SUBST are read by the collection pass, not written. */
SELECT 'K255' REG,
       :data_consumo DT_CONS,
       X.COD_ITEM,
       X.QTDE QTD,
       CASE WHEN X.SUBSTITUIDO IS NOT NULL THEN NVL(PS.CODIGO_PRODUTO, 'M' || TO_CHAR(X.SUBSTITUIDO)) END COD_INS_SUBST,
       X.CODIGO_MATERIAL,
       X.UNID,
       X.TIPO,
       X.SUBSTITUIDO,
       CASE WHEN PS.CODIGO_PRODUTO IS NULL THEN 'M' ELSE 'P' END TIPO_SUBST
  FROM (SELECT Y.COD_ITEM, Y.TIPO, Y.CODIGO_MATERIAL, Y.UNID, Y.QTDE,
               (SELECT MAX(FI.CODIGO_MATERIAL)
                  FROM OBRIX_PCP.FICHA_TECNICA_ITEM FI
                  JOIN OBRIX_PCP.FICHA_TECNICA_ITEM_SUB FS ON FS.ID_FICHA_TECNICA_ITEM = FI.ID_FICHA_TECNICA_ITEM
                 WHERE FI.SEQUENCIAL_PRODUTO = :sequencial_produto
                   AND FS.CODIGO_MATERIAL = Y.CODIGO_MATERIAL) SUBSTITUIDO
          FROM (SELECT CASE WHEN M.TIPO_MATERIAL = 'P' AND PM.CODIGO_PRODUTO IS NOT NULL THEN PM.CODIGO_PRODUTO
                            ELSE 'M' || TO_CHAR(M.CODIGO_MATERIAL) END COD_ITEM,
                       CASE WHEN M.TIPO_MATERIAL = 'P' AND PM.CODIGO_PRODUTO IS NOT NULL THEN 'P' ELSE 'M' END TIPO,
                       M.CODIGO_MATERIAL,
                       M.UNIDADE_MEDIDA UNID,
                       SUM(IE.QUANTIDADE) QTDE
                  FROM OBRIX_PCP.TABELA_PCP_RET_BENEFICIAMENTO R
                  JOIN OBRIX_MAT.ITEM_ENTRADA IE ON IE.SEQUENCIAL_ITEM_ENTRADA = R.SEQUENCIAL_ITEM_ENTRADA
                  JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = IE.CODIGO_MATERIAL
                  LEFT JOIN OBRIX_VEN.PRODUTO PM ON PM.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND NVL(PM.PRINCIPAL, 1) = 1
                  JOIN OBRIX_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = R.ID_TABELA_PCP
                  JOIN OBRIX_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
                 WHERE R.TIPO_RETORNO = 'A'
                   AND NVL(IE.APLICACAO_DIRETA, 0) = 0
                   AND M.CODIGO_TIPO_EFD IN ('00', '01', '02', '03', '04', '05', '10')
                   AND (NVL(T.PRODUCAO_CONJUNTA, 0) = 0 OR :conjunta_como_producao = 1)
                   AND L.TIPO_PROCESSO = 'B'
                   AND L.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND TRUNC(T.DATA_ENCERRAMENTO) = :data_consumo
                   AND :sequencial_produto = (SELECT MIN(I.SEQUENCIAL_PRODUTO)
                                                FROM OBRIX_PCP.ITEM_TABELA_PCP I
                                                JOIN OBRIX_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO
                                               WHERE I.ID_TABELA_PCP = T.ID_TABELA_PCP
                                                 AND (P.MOVIMENTACAO_PRODUCAO = 'M' OR T.ORIGEM = 'B')
                                                 AND I.QUANTIDADE_PRODUZIDA > 0)
                 GROUP BY CASE WHEN M.TIPO_MATERIAL = 'P' AND PM.CODIGO_PRODUTO IS NOT NULL THEN PM.CODIGO_PRODUTO
                               ELSE 'M' || TO_CHAR(M.CODIGO_MATERIAL) END,
                          CASE WHEN M.TIPO_MATERIAL = 'P' AND PM.CODIGO_PRODUTO IS NOT NULL THEN 'P' ELSE 'M' END,
                          M.CODIGO_MATERIAL, M.UNIDADE_MEDIDA) Y) X
  LEFT JOIN OBRIX_VEN.PRODUTO PS ON PS.CODIGO_MATERIAL = X.SUBSTITUIDO AND NVL(PS.PRINCIPAL, 1) = 1
 WHERE X.QTDE > 0
 ORDER BY X.COD_ITEM
