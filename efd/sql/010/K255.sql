/* Q_RegistroK255 of layout "010" (2016): what the third party applied to a K250 line, from what
   the company sent it: the items of the remittance notes (not cancelled, denied or voided) of the
   period for the orders of the company's industrialisation lines closed on the line's day
   (:data_consumo) that returned the line's product, restricted to the products registered as raw
   material both of the product's group and of that group's family, of an EFD type of the block
   other than "06" (Guia Prático 2.0.19, K255 field 03). Each remitted quantity is brought to the
   product by the product's yield (its composed yield, else the standard one, in percent): a
   product without yield, or a K250 item that is a material, has no line. One line per remittance
   day and item; one line, the largest (then by day and item code), takes what the lines lack of,
   or exceed, the K250 quantity (:quantidade), once, so that the lines add up to it whatever the
   number of days (and no small line is made negative by the excess). CODIGO_MATERIAL, UNID, TIPO,
   SUBSTITUIDO and TIPO_SUBST are read by the collection pass, not written. */
SELECT 'K255' REG,
       Z.DATA_CONSUMO DT_CONS,
       Z.COD_ITEM,
       Z.QTDE + CASE WHEN Z.ORDEM = 1 THEN :quantidade - Z.TOTAL ELSE 0 END QTD,
       ' ' COD_INS_SUBST,
       Z.CODIGO_MATERIAL,
       Z.UNID,
       Z.TIPO,
       CAST(NULL AS NUMBER) SUBSTITUIDO,
       CAST(NULL AS VARCHAR2(1)) TIPO_SUBST
  FROM (SELECT Y.DATA_CONSUMO, Y.COD_ITEM, Y.CODIGO_MATERIAL, Y.UNID, Y.TIPO, Y.QTDE,
               ROW_NUMBER() OVER (ORDER BY Y.QTDE DESC, Y.DATA_CONSUMO, Y.COD_ITEM) ORDEM,
               SUM(Y.QTDE) OVER () TOTAL
          FROM (SELECT TRUNC(NF.DATA_SAIDA_ENTRADA) DATA_CONSUMO,
                       CASE WHEN M.TIPO_MATERIAL = 'P' THEN PM.CODIGO_PRODUTO
                            ELSE 'M' || TO_CHAR(M.CODIGO_MATERIAL) END COD_ITEM,
                       CASE WHEN M.TIPO_MATERIAL = 'P' THEN 'P' ELSE 'M' END TIPO,
                       M.CODIGO_MATERIAL,
                       CASE WHEN M.TIPO_MATERIAL = 'P' THEN PM.UNIDADE_MEDIDA ELSE M.UNIDADE_MEDIDA END UNID,
                       SUM(IT.QUANTIDADE * K.RENDIMENTO / 100) QTDE
                  FROM (SELECT P.CODIGO_GRUPO,
                               G.CODIGO_FAMILIA,
                               CASE WHEN NVL(P.RENDIMENTO_COMPOSTO, 0) <> 0 THEN P.RENDIMENTO_COMPOSTO
                                    ELSE NVL(P.RENDIMENTO_PADRAO, 0) END RENDIMENTO
                          FROM OBRIX_VEN.PRODUTO P
                          JOIN OBRIX_PCP.GRUPO G ON G.CODIGO_GRUPO = P.CODIGO_GRUPO
                         WHERE P.SEQUENCIAL_PRODUTO = :sequencial_produto) K
                  JOIN OBRIX_PCP.TABELA_PCP T
                    ON T.DATA_FECHAMENTO >= :data_consumo AND T.DATA_FECHAMENTO < TRUNC(:data_consumo) + 1
                  JOIN OBRIX_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
                  JOIN OBRIX_PCP.TABELA_PCP_REM_BENEFICIAMENTO RB ON RB.ID_TABELA_PCP = T.ID_TABELA_PCP
                  JOIN OBRIX_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = RB.SEQUENCIAL_NOTA_SAIDA
                  JOIN OBRIX_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL
                  JOIN OBRIX_NFE.ITEM_NOTA IT ON IT.ID_NOTA_FISCAL = NF.ID_NOTA_FISCAL
                  JOIN OBRIX_VEN.PRODUTO PM
                    ON PM.CODIGO_PRODUTO = IT.CODIGO_PRODUTO
                    OR (IT.CODIGO_PRODUTO IS NULL AND PM.CODIGO_MATERIAL = IT.CODIGO_MATERIAL AND NVL(PM.PRINCIPAL, 1) = 1)
                  JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PM.CODIGO_MATERIAL
                 WHERE K.RENDIMENTO > 0
                   AND L.TIPO_PROCESSO = 'B'
                   AND L.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND NS.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND NF.DATA_SAIDA_ENTRADA >= :data_inicial
                   AND NF.DATA_SAIDA_ENTRADA < TRUNC(:data_final) + 1
                   AND NF.COD_SIT NOT IN ('02', '03', '04', '05')
                   AND M.CODIGO_TIPO_EFD IN ('00', '01', '02', '03', '04', '05', '10')
                   AND PM.SEQUENCIAL_PRODUTO <> :sequencial_produto
                   AND EXISTS (SELECT 1 FROM OBRIX_PCP.GRUPO_MATERIA_PRIMA GM
                                WHERE GM.CODIGO_GRUPO = K.CODIGO_GRUPO
                                  AND GM.SEQUENCIAL_PRODUTO = PM.SEQUENCIAL_PRODUTO)
                   AND EXISTS (SELECT 1 FROM OBRIX_PCP.FAMILIA_MATERIA_PRIMA FM
                                WHERE FM.CODIGO_FAMILIA = K.CODIGO_FAMILIA
                                  AND FM.SEQUENCIAL_PRODUTO = PM.SEQUENCIAL_PRODUTO)
                   AND EXISTS (SELECT 1
                                 FROM OBRIX_PCP.TABELA_PCP_RET_BENEFICIAMENTO R
                                 JOIN OBRIX_MAT.ITEM_ENTRADA IE ON IE.SEQUENCIAL_ITEM_ENTRADA = R.SEQUENCIAL_ITEM_ENTRADA
                                 JOIN OBRIX_VEN.PRODUTO PR
                                   ON PR.CODIGO_MATERIAL = IE.CODIGO_MATERIAL AND NVL(PR.PRINCIPAL, 1) = 1
                                WHERE R.ID_TABELA_PCP = T.ID_TABELA_PCP
                                  AND PR.SEQUENCIAL_PRODUTO = :sequencial_produto)
                 GROUP BY TRUNC(NF.DATA_SAIDA_ENTRADA),
                          CASE WHEN M.TIPO_MATERIAL = 'P' THEN PM.CODIGO_PRODUTO
                               ELSE 'M' || TO_CHAR(M.CODIGO_MATERIAL) END,
                          CASE WHEN M.TIPO_MATERIAL = 'P' THEN 'P' ELSE 'M' END,
                          M.CODIGO_MATERIAL,
                          CASE WHEN M.TIPO_MATERIAL = 'P' THEN PM.UNIDADE_MEDIDA ELSE M.UNIDADE_MEDIDA END) Y) Z
 ORDER BY Z.DATA_CONSUMO, Z.COD_ITEM
