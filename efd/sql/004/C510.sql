/* Q_RegistroC510 of the first generation: the items of one outgoing utility bill (:id_nota_fiscal)
   whose order category belongs to the fiscal books and takes C510, numbered in the order of the
   bill. Guides 2.0.0 to 2.0.7 give C510 for exits only ("Entr.: não apresentar"): an incoming bill
   has none. COD_ITEM is the item as 0200 lists it (the product code, else "M" and the material);
   an item with neither is not itemised. COD_CLASS, the class of table 4.4.1, only on an electricity
   bill (model 06): the NF-e classification of the material of the item's product, else of the
   item's own material. CST_ICMS, CFOP and ALIQ_ICMS are those C590 groups the bill's items by.
   The first generation's own statement: the record follows the category's switch. */
SELECT 'C510' REG,
       TO_CHAR(ROW_NUMBER() OVER (ORDER BY I.NUMERO_ITEM, I.ID_ITEM_NOTA)) NUM_ITEM,
       NVL(I.CODIGO_PRODUTO, 'M' || TO_CHAR(I.CODIGO_MATERIAL)) COD_ITEM,
       CASE WHEN TRIM(N.MODELO) = '06' THEN NVL(NVL(CP.CODIGO, CM.CODIGO), ' ') ELSE ' ' END COD_CLASS,
       NVL(I.QUANTIDADE, 0) QTD,
       NVL(TRIM(NVL(I.UNIDADE_MEDIDA, MM.UNIDADE_MEDIDA)), ' ') UNID,
       NVL(I.TOTAL_ITEM, 0) VL_ITEM,
       NVL(I.VALOR_DESCONTO, 0) VL_DESC,
       NVL(LPAD(TRIM(I.CST_ICMS), 3, '0'), '090') CST_ICMS,
       TO_CHAR(I.CFOP) CFOP,
       NVL(I.BASE_CALCULO_ICMS, 0) VL_BC_ICMS,
       NVL(I.ALIQUOTA_ICMS, 0) ALIQ_ICMS,
       NVL(I.VALOR_ICMS, 0) VL_ICMS,
       NVL(I.BASE_CALCULO_ICMS_ST, 0) VL_BC_ICMS_ST,
       NVL(I.ALIQUOTA_ICMS_ST, 0) ALIQ_ST,
       NVL(I.VALOR_ICMS_ST, 0) VL_ICMS_ST,
       '0' IND_REC,
       NVL(TO_CHAR(N.ID_ENTIDADE), ' ') COD_PART,
       NVL(I.VALOR_PIS, 0) VL_PIS,
       NVL(I.VALOR_COFINS, 0) VL_COFINS,
       ' ' COD_CTA
  FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA N
  JOIN OBRIX_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  JOIN OBRIX_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = S.SEQUENCIAL_CATEGORIA_PEDIDO
  JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  LEFT JOIN OBRIX_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO
  LEFT JOIN OBRIX_MAT.MATERIAL MP ON MP.CODIGO_MATERIAL = P.CODIGO_MATERIAL
  LEFT JOIN OBRIX_FIS.CLASSIFICACAO_ITEM_NFE CP ON CP.ID_CLASSIFICACAO_ITEM_NFE = MP.ID_CLASSIFICACAO_ITEM_NFE
  LEFT JOIN OBRIX_MAT.MATERIAL MM ON MM.CODIGO_MATERIAL = I.CODIGO_MATERIAL
  LEFT JOIN OBRIX_FIS.CLASSIFICACAO_ITEM_NFE CM ON CM.ID_CLASSIFICACAO_ITEM_NFE = MM.ID_CLASSIFICACAO_ITEM_NFE
 WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal
   AND N.TIPO_DOCUMENTO = 1
   AND N.COD_SIT_NOTA NOT IN ('02', '04')
   AND C.LIVRO_FISCAL = 1
   AND C.EFD_REGISTROC510 = 1
   AND (I.CODIGO_PRODUTO IS NOT NULL OR I.CODIGO_MATERIAL IS NOT NULL)
 ORDER BY I.NUMERO_ITEM, I.ID_ITEM_NOTA
