/* Q_RegistroH005_H010: the inventory at the base date (:data_base) of the establishment group, one
   line per item, ownership and participant. From the system's stock (:ultimo_processamento "N":
   products valued by :custo and rounded to the layout's :casas_vl_unit_produto decimals, bought materials at their average cost, else their market cost;
   only items whose situation is stated and is not :situacao, "B" leaving the inactive ones out) or
   from the lines stored by the inventory editor for the company text :empresa, the period and
   the base date ("S"; a stored line without its value is worth its quantity times its unit value
   rounded to cents, as the editor's grid shows it). A line gathers the warehouses of the group that hold
   the item (each company's warehouse at that company's cost): its value is the sum of their values, each
   its quantity times its own unit value (truncated to cents once, at the line), and its unit value that
   sum over the quantity (the unit value itself where every warehouse holds the item at one). Lines with a quantity above zero; with
   :nao_escritos "S" also those the file cannot carry, NAO_ESCRITO saying why: "N" a balance below zero
   (H010 QTD counts what is in stock), "I" a material of the fixed assets (item type "08": the inventory
   lists the items in stock, the assets go through CIAP). VALOR_ITEM, VALOR_TOTAL (the sum over every
   line written), DT_INV and the item keys are read by the run, not written; the inventory editor
   stores the system's lines from the same statement (DESCRICAO, the numbers and the warehouse of
   a line held by or for a third party). With :selecao 1 only the items of :chave_itens_selecionados (the
   codes the user ticked in a selection list of the inventory). COD_CTA is the classification of the account
   the window chose (:codigo_conta_contabil, the account's key), empty without one. A stored line whose code
   names no product or material has neither CODIGO_PRODUTO nor CODIGO_MATERIAL: the run refuses it (no 0200
   could list it). */
SELECT 'H010' REG,
       Y.COD_ITEM,
       Y.UNID,
       Y.QTD,
       Y.VL_UNIT,
       Y.VL_ITEM,
       TO_CHAR(Y.IND_PROP) IND_PROP,
       Y.COD_PART,
       ' ' TXT_COMPL,
       NVL((SELECT MIN(C.CLASSIFICACAO) FROM OBRIX_FIS.CONTA_CONTABIL C
             WHERE C.CODIGO_CONTA_CONTABIL = :codigo_conta_contabil), ' ') COD_CTA,
       Y.VL_ITEM VL_ITEM_IR,
       :data_base DT_INV,
       Y.VL_ITEM VALOR_ITEM,
       SUM(CASE WHEN Y.NAO_ESCRITO IS NULL THEN Y.VL_ITEM ELSE 0 END) OVER () VALOR_TOTAL,
       Y.CODIGO_PRODUTO,
       Y.CODIGO_MATERIAL,
       Y.PARTICIPANTE,
       SUBSTR(Y.DESCRICAO, 1, 200) DESCRICAO,
       Y.QTD QTD_NUMERO,
       Y.VL_UNIT VL_UNIT_NUMERO,
       Y.ALMOXARIFADO CODIGO_ALMOXARIFADO,
       Y.NAO_ESCRITO
  FROM (SELECT X.COD_ITEM, X.DESCRICAO, X.UNID, X.CODIGO_PRODUTO, X.CODIGO_MATERIAL, X.IND_PROP, X.COD_PART,
               X.PARTICIPANTE, X.QTD, X.VL_UNIT, X.ALMOXARIFADO, X.VL_ITEM,
               CASE WHEN X.QTD < 0 THEN 'N' WHEN X.IMOBILIZADO = 1 THEN 'I' END NAO_ESCRITO
          FROM (SELECT I.COD_ITEM, MAX(I.DESCRICAO) DESCRICAO, TRIM(I.UNID) UNID,
                       MAX(I.CODIGO_PRODUTO) CODIGO_PRODUTO, MAX(I.CODIGO_MATERIAL) CODIGO_MATERIAL,
                       NVL(I.IND_PROP, 0) IND_PROP,
                       CASE WHEN NVL(I.IND_PROP, 0) = 0 OR I.PARTICIPANTE IS NULL THEN ' '
                            ELSE TO_CHAR(I.PARTICIPANTE) END COD_PART,
                       CASE WHEN NVL(I.IND_PROP, 0) = 0 THEN NULL ELSE I.PARTICIPANTE END PARTICIPANTE,
                       TRUNC(SUM(I.QTD), 3) QTD,
                       CASE WHEN MIN(NVL(I.VL_UNIT, 0)) = MAX(NVL(I.VL_UNIT, 0)) OR SUM(I.QTD) = 0
                            THEN TRUNC(MAX(NVL(I.VL_UNIT, 0)), 6)
                            WHEN :ultimo_processamento = 'S' THEN TRUNC(SUM(I.VL_ITEM) / SUM(I.QTD), 6)
                            ELSE TRUNC(SUM(I.QTD * NVL(I.VL_UNIT, 0)) / SUM(I.QTD), 6) END VL_UNIT,
                       CASE WHEN :ultimo_processamento = 'S' THEN ROUND(SUM(I.VL_ITEM), 2)
                            ELSE TRUNC(SUM(I.QTD * NVL(I.VL_UNIT, 0)), 2) END VL_ITEM,
                       MAX(I.IMOBILIZADO) IMOBILIZADO,
                       MIN(I.ALMOXARIFADO) ALMOXARIFADO
                  /* A line per warehouse (its quantity at its own unit value; the line's value the sum
                     of these, truncated to cents) or per stored line (its stored value). */
                  FROM (SELECT P.CODIGO_PRODUTO COD_ITEM, P.DESCRICAO, M.UNIDADE_MEDIDA UNID,
                               P.CODIGO_PRODUTO, M.CODIGO_MATERIAL,
                               OBRIX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(M.CODIGO_MATERIAL, AL.CODIGO_ALMOXARIFADO, :data_base) QTD,
                               ROUND(NVL(CASE :custo
                                           WHEN 0 THEN OBRIX_PCP.PKG_CUSTO_PRODUTO.CUSTO_PRODUTO(P.CODIGO_PRODUTO, :data_base,
                                                                                              AL.CODIGO_ALMOXARIFADO)
                                           WHEN 1 THEN OBRIX_MAT.CUSTO_MEDIO(M.CODIGO_MATERIAL, :data_base, AL.CODIGO_EMPRESA)
                                           WHEN 2 THEN OBRIX_VEN.PKG_AJUSTE_PRECO_ITEM.PRECO_CALCULADO_DATA(
                                                         :sequencial_tabela_preco, P.CODIGO_PRODUTO, :data_base)
                                           ELSE OBRIX_MAT.F_VALOR_ULTIMA_ENTRADA(M.CODIGO_MATERIAL, :data_base) END, 0),
                                     :casas_vl_unit_produto) VL_UNIT,
                               CAST(NULL AS NUMBER) VL_ITEM,
                               NVL(AL.TERCEIROS, 0) IND_PROP,
                               AL.ID_ENTIDADE_RELACIONADA PARTICIPANTE,
                               CASE WHEN AL.ID_ENTIDADE_RELACIONADA IS NOT NULL
                                    THEN TO_CHAR(AL.CODIGO_ALMOXARIFADO) END ALMOXARIFADO,
                               CASE WHEN M.CODIGO_TIPO_EFD = '08' THEN 1 ELSE 0 END IMOBILIZADO
                          FROM OBRIX_MAT.ESTOQUE E
                          JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = E.CODIGO_MATERIAL
                          JOIN OBRIX_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA
                          JOIN OBRIX_VEN.PRODUTO P ON P.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND NVL(P.PRINCIPAL, 0) = 1
                          JOIN OBRIX_MAT.ALMOXARIFADO AL ON AL.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO
                         WHERE :ultimo_processamento = 'N'
                           AND AL.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                           AND M.TIPO_MATERIAL = 'P'
                           AND NVL(M.APLICACAO_DIRETA, 0) <> 1
                           AND NVL(F.IMPRIME_INVENTARIO, 0) = 1
                           AND M.SITUACAO IS NOT NULL AND M.SITUACAO <> :situacao
                        UNION ALL
                        SELECT 'M' || TO_CHAR(M.CODIGO_MATERIAL), M.NOME, M.UNIDADE_MEDIDA,
                               NULL, M.CODIGO_MATERIAL,
                               OBRIX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO(M.CODIGO_MATERIAL, AL.CODIGO_ALMOXARIFADO, :data_base),
                               ROUND(CASE WHEN NVL(OBRIX_MAT.CUSTO_MEDIO(M.CODIGO_MATERIAL, :data_base, AL.CODIGO_EMPRESA), 0) = 0
                                          THEN NVL(M.CUSTO_MERCADO, 0)
                                          ELSE OBRIX_MAT.CUSTO_MEDIO(M.CODIGO_MATERIAL, :data_base, AL.CODIGO_EMPRESA) END, 6),
                               CAST(NULL AS NUMBER),
                               NVL(AL.TERCEIROS, 0),
                               AL.ID_ENTIDADE_RELACIONADA,
                               CASE WHEN AL.ID_ENTIDADE_RELACIONADA IS NOT NULL
                                    THEN TO_CHAR(AL.CODIGO_ALMOXARIFADO) END,
                               CASE WHEN M.CODIGO_TIPO_EFD = '08' THEN 1 ELSE 0 END
                          FROM OBRIX_MAT.ESTOQUE E
                          JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = E.CODIGO_MATERIAL
                          JOIN OBRIX_MAT.FAMILIA F ON F.CODIGO_FAMILIA = M.CODIGO_FAMILIA
                          JOIN OBRIX_MAT.ALMOXARIFADO AL ON AL.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO
                         WHERE :ultimo_processamento = 'N'
                           AND AL.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                           AND M.TIPO_MATERIAL = 'M'
                           AND NVL(M.APLICACAO_DIRETA, 0) <> 1
                           AND NVL(F.IMPRIME_INVENTARIO, 0) = 1
                           AND M.SITUACAO IS NOT NULL AND M.SITUACAO <> :situacao
                           AND NOT EXISTS (SELECT 1 FROM OBRIX_VEN.PRODUTO P WHERE P.CODIGO_MATERIAL = M.CODIGO_MATERIAL)
                        UNION ALL
                        SELECT V.COD_ITEM, V.DESCRICAO, V.UNID,
                               (SELECT MIN(P.CODIGO_PRODUTO) FROM OBRIX_VEN.PRODUTO P WHERE P.CODIGO_PRODUTO = V.COD_ITEM),
                               (SELECT MIN(M.CODIGO_MATERIAL) FROM OBRIX_MAT.MATERIAL M
                                 WHERE 'M' || TO_CHAR(M.CODIGO_MATERIAL) = V.COD_ITEM
                                   AND NOT EXISTS (SELECT 1 FROM OBRIX_VEN.PRODUTO P WHERE P.CODIGO_PRODUTO = V.COD_ITEM)),
                               V.QTD, V.VL_UNIT, NVL(V.VL_ITEM, ROUND(V.QTD * V.VL_UNIT, 2)), NVL(V.IND_PROP, 0),
                               TO_NUMBER(V.COD_PART),
                               V.CODIGO_ALMOXARIFADO,
                               0
                          FROM OBRIX_FIS.INVENTARIO_EFD V
                         WHERE :ultimo_processamento = 'S'
                           AND V.EMPRESA = :empresa
                           AND V.DATA_INICIAL = TRUNC(:data_inicial)
                           AND V.DATA_FINAL = TRUNC(:data_final)
                           AND V.DATA_BASE = TRUNC(:data_base)) I
                 GROUP BY I.COD_ITEM, TRIM(I.UNID), NVL(I.IND_PROP, 0),
                          CASE WHEN NVL(I.IND_PROP, 0) = 0 OR I.PARTICIPANTE IS NULL THEN ' '
                               ELSE TO_CHAR(I.PARTICIPANTE) END,
                          CASE WHEN NVL(I.IND_PROP, 0) = 0 THEN NULL ELSE I.PARTICIPANTE END
                HAVING (SUM(I.QTD) > 0 AND MAX(I.IMOBILIZADO) = 0)
                    OR (:nao_escritos = 'S' AND SUM(I.QTD) <> 0)) X) Y
 WHERE :selecao = 0 OR Y.COD_ITEM IN (SELECT K.CARACTER FROM OBRIX.CLAUSULA_IN K WHERE K.CHAVE = :chave_itens_selecionados)
 ORDER BY Y.COD_ITEM, Y.IND_PROP, Y.COD_PART
