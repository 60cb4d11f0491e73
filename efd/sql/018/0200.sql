/* Q_Registro0200: one line per item code used in the period: the items of the item lines (C170:
   document items that generate item records, with a quantity the line writes), the items of the
   fixed assets' entry notes and of the documents of their exits in the period (:chave_bens, G140), the products (:chave_produtos) and materials (:chave_materiais)
   the collection passes listed, and the municipal-participation items of 1400 (their work table). An item's
   code is its product code, else "M" and its material code, the same expression the item lines
   of the later blocks use. A bought item whose product is a cattle species' product is completed
   from the species' receiving material (its unit, type and rate). An item of a type that requires
   an NCM and has none gets a blank COD_NCM and SEM_NCM 1: the run lists it (:chave_itens_sem_ncm).
   Sorted by item code and material, the order 0220 is merged in.
   The period's document item lines of the run's companies are the run's month, read once
   (OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM, filled by mes_itens; those block 0 lists
   OBRIX_FIS.V_EFD_MES_ITEM_LINHA), each distinct item line of it (item,
   description, unit, NCM) looked up once. */
SELECT '0200' REG,
       I.COD_ITEM,
       SUBSTR(OBRIX.RETIRA_ESPACOS(REPLACE(OBRIX.TIRA_ACENTO(NVL(PR.DESCRICAO, NVL(M.NOME, I.DESCRICAO))), CHR(9), ' ')),
              1, 250) DESCR_ITEM,
       NVL(SUBSTR(OBRIX.RETIRA_ESPACOS_ENTER(NVL(PR.CODIGO_BARRA, M.CODIGO_BARRA)), 1, 250), ' ') COD_BARRA,
       ' ' COD_ANT_ITEM,
       NVL(M.UNIDADE_MEDIDA, I.UNIDADE) UNID_INV,
       NVL(M.CODIGO_TIPO_EFD, DECODE(I.CODIGO_PRODUTO, NULL, '07', '04')) TIPO_ITEM,
       CASE
         WHEN I.NCM_ITEM = '99999999' THEN ' '
         WHEN I.NCM_ITEM IS NOT NULL THEN I.NCM_ITEM
         WHEN NVL(M.CODIGO_TIPO_EFD, DECODE(I.CODIGO_PRODUTO, NULL, '07', '04')) IN ('07', '08', '09', '10', '99') THEN ' '
         ELSE ' '
       END COD_NCM,
       NVL(M.EX_IPI, ' ') EX_IPI,
       NVL(G.CODIGO, NVL(DECODE(I.NCM_ITEM, '99999999', NULL, SUBSTR(I.NCM_ITEM, 1, 2)), ' ')) COD_GEN,
       NVL(SUBSTR(M.COD_LST, 1, 5), ' ') COD_LST,
       M.ALIQUOTA_ICMS_INTERNA ALIQ_ICMS,
       CASE
         WHEN OBRIX.SO_NUMERO(NVL(M.CODIGO_CEST, CL.CODIGO_CEST)) = '9999999' THEN ' '
         WHEN :data_inicial < NVL((SELECT MAX(CF.INICIO_VIGENCIA_CODIGO_CEST) FROM OBRIX.CONFIG_OBRIX CF),
                                  :data_inicial) THEN ' '
         ELSE NVL(OBRIX.SO_NUMERO(NVL(M.CODIGO_CEST, CL.CODIGO_CEST)), ' ')
       END CEST,
       I.CODIGO_MATERIAL,
       I.CODIGO_PRODUTO,
       CASE
         WHEN I.NCM_ITEM IS NOT NULL THEN 0
         WHEN NVL(M.CODIGO_TIPO_EFD, DECODE(I.CODIGO_PRODUTO, NULL, '07', '04')) IN ('07', '08', '09', '10', '99') THEN 0
         ELSE 1
       END SEM_NCM
  FROM (SELECT I0.COD_ITEM, I0.CODIGO_MATERIAL, I0.CODIGO_PRODUTO, I0.DESCRICAO, I0.UNIDADE,
               SUBSTR(OBRIX.SO_NUMERO(NVL(I0.NCM_NOTA, NVL(C0.NCM, M0.NCM))), 1, 8) NCM_ITEM
          FROM (SELECT X.COD_ITEM, NVL(MAX(X.MATERIAL_ESPECIE), MAX(X.CODIGO_MATERIAL)) CODIGO_MATERIAL,
                       MAX(X.CODIGO_PRODUTO) CODIGO_PRODUTO,
               MAX(X.DESCRICAO) DESCRICAO, MAX(X.UNIDADE) UNIDADE, MAX(X.NCM) NCM_NOTA
          FROM (SELECT NVL(D.CODIGO_PRODUTO, 'M' || TO_CHAR(D.CODIGO_MATERIAL)) COD_ITEM, D.CODIGO_MATERIAL,
                       D.CODIGO_PRODUTO, D.DESCRICAO, D.UNIDADE_MEDIDA UNIDADE, D.NCM,
                       (SELECT MAX(G.CODIGO_MATERIAL_RECEBIMENTO)
                          FROM OBRIX_PEC.ESPECIE_GADO G
                          JOIN OBRIX_VEN.PRODUTO GP ON GP.SEQUENCIAL_PRODUTO = G.SEQUENCIAL_PRODUTO
                         WHERE D.TIPO_DOCUMENTO = 0 AND GP.CODIGO_PRODUTO = D.CODIGO_PRODUTO) MATERIAL_ESPECIE
                  FROM (SELECT DISTINCT D.TIPO_DOCUMENTO, D.CODIGO_MATERIAL, D.CODIGO_PRODUTO, D.DESCRICAO,
                                        D.UNIDADE_MEDIDA, D.NCM
                          FROM OBRIX_FIS.V_EFD_MES_ITEM_LINHA D
                         WHERE TRUNC(NVL(D.QUANTIDADE, 0), 3) > 0
                           AND (D.CODIGO_PRODUTO IS NOT NULL OR D.CODIGO_MATERIAL IS NOT NULL)) D
                UNION ALL
                SELECT NVL(I.CODIGO_PRODUTO, 'M' || TO_CHAR(I.CODIGO_MATERIAL)), I.CODIGO_MATERIAL, I.CODIGO_PRODUTO,
                       I.DESCRICAO, I.UNIDADE_MEDIDA, I.NCM, NULL
                  FROM OBRIX_FIS.BEM B
                  JOIN OBRIX_MAT.ITEM_ENTRADA IE ON IE.SEQUENCIAL_ITEM_ENTRADA = B.SEQUENCIAL_ITEM_ENTRADA
                  JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_ITEM_NOTA = IE.ID_ITEM_NOTA
                 WHERE B.ID_BEM IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_bens)
                   AND (I.CODIGO_PRODUTO IS NOT NULL OR I.CODIGO_MATERIAL IS NOT NULL)
                UNION ALL
                SELECT NVL(I.CODIGO_PRODUTO, 'M' || TO_CHAR(I.CODIGO_MATERIAL)), I.CODIGO_MATERIAL, I.CODIGO_PRODUTO,
                       I.DESCRICAO, I.UNIDADE_MEDIDA, I.NCM, NULL
                  FROM OBRIX_FIS.BEM B
                  JOIN OBRIX_VEN.ITEM_SAIDA_PRODUTO SP ON SP.SEQUENCIAL_ITEM_SAIDA = B.SEQUENCIAL_ITEM_SAIDA
                  JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_ITEM_NOTA = SP.ID_ITEM_NOTA
                 WHERE B.ID_BEM IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_bens)
                   AND B.DATA_BAIXA >= :data_inicial AND B.DATA_BAIXA < TRUNC(:data_final) + 1
                   AND (I.CODIGO_PRODUTO IS NOT NULL OR I.CODIGO_MATERIAL IS NOT NULL)
                UNION ALL
                SELECT P.CODIGO_PRODUTO, P.CODIGO_MATERIAL, P.CODIGO_PRODUTO, NULL, P.UNIDADE_MEDIDA, NULL, NULL
                  FROM OBRIX_VEN.PRODUTO P
                 WHERE P.CODIGO_PRODUTO IN (SELECT CARACTER FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_produtos)
                UNION ALL
                SELECT 'M' || TO_CHAR(M.CODIGO_MATERIAL), M.CODIGO_MATERIAL, NULL, NULL, M.UNIDADE_MEDIDA, NULL, NULL
                  FROM OBRIX_MAT.MATERIAL M
                 WHERE M.CODIGO_MATERIAL IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_materiais)
                UNION ALL
                SELECT T.COD_ITEM, NULL, NULL, T.DESCRICAO, T.UNIDADE, NULL, NULL
                  FROM OBRIX_FIS.TEMP_EFD_ITEM_1400 T) X
         GROUP BY X.COD_ITEM) I0
  LEFT JOIN OBRIX_MAT.MATERIAL M0 ON M0.CODIGO_MATERIAL = I0.CODIGO_MATERIAL
  LEFT JOIN OBRIX_FIS.CLASSIFICACAO_ITEM_NFE C0 ON C0.ID_CLASSIFICACAO_ITEM_NFE = M0.ID_CLASSIFICACAO_ITEM_NFE) I
  LEFT JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
  LEFT JOIN OBRIX_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO
  LEFT JOIN OBRIX_FIS.CLASSIFICACAO_ITEM_NFE CL ON CL.ID_CLASSIFICACAO_ITEM_NFE = M.ID_CLASSIFICACAO_ITEM_NFE
  LEFT JOIN OBRIX_FIS.GENERO_ITEM G ON G.ID_GENERO_ITEM = M.ID_GENERO_ITEM
 ORDER BY I.COD_ITEM, I.CODIGO_MATERIAL
