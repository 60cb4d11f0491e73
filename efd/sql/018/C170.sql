/* Q_RegistroC170: the items of the month's C100 documents that the file writes as item lines: item
   records on, not cancelled, denied or unused, of models 01, 1B, 04 and 55, and not an NF-e of the
   company's own issue (the published layout gives those with C100 and C190 only). An item whose
   quantity cut to three decimals is zero is left out and NUM_ITEM numbers the lines written,
   without a gap. The item's code, unit and operation nature are those block 0 lists in 0200, 0190
   and 0400. IND_MOV is the item's own physical movement (ITEM_NOTA.IND_MOV: 0 the goods move, 1
   they do not, as for a complementary note, simple billing or a symbolic shipment), the meaning of
   C170 field 09 in every guide from 2.0.0 to 3.1.8; 1 when the item never stated it. The lines of
   every document of the run (OBRIX_FIS.TEMP_EFD_NOTA: the companies' documents issued or entered in
   the period) come in the order of C100 (TIPO_DOCUMENTO, DATA_EMISSAO, ID_NOTA_FISCAL: the table's
   ORDEM), which the run follows in step; those of a document C100 does not write are passed over.
   ORDEM is never NULL: asked NULLS FIRST, the lines' order is the one NUM_ITEM numbers them in, so
   the numbering's sort gives it with no sort of its own. COD_MOD is the model as C100 writes it. */
SELECT 'C170' REG,
       TO_CHAR(ROW_NUMBER() OVER (PARTITION BY O.ORDEM ORDER BY I.NUMERO_ITEM, I.ID_ITEM_NOTA)) NUM_ITEM,
       NVL(I.CODIGO_PRODUTO, 'M' || TO_CHAR(I.CODIGO_MATERIAL)) COD_ITEM,
       NVL(TRIM(OBRIX.RETIRA_ESPACOS(REPLACE(OBRIX.TIRA_ACENTO(NVL(P.DESCRICAO, NVL(M.NOME, I.DESCRICAO))), CHR(9), ' '))), ' ') DESCR_COMPL,
       TRUNC(NVL(I.QUANTIDADE, 0), 3) QTD,
       TRIM(NVL(I.UNIDADE_MEDIDA, NVL(P.UNIDADE_MEDIDA, M.UNIDADE_MEDIDA))) UNID,
       NVL(I.TOTAL_ITEM + DECODE(N.TIPO_DOCUMENTO, 1, NVL(I.VALOR_FRETE, 0), 0), 0) VL_ITEM,
       NVL(I.VALOR_DESCONTO, 0) VL_DESC,
       CASE WHEN I.IND_MOV IN (0, 1) THEN TO_CHAR(I.IND_MOV) ELSE '1' END IND_MOV,
       LPAD(NVL(I.CST_ICMS, '0'), 3, '0') CST_ICMS,
       LPAD(TO_CHAR(I.CFOP), 4, '0') CFOP,
       LPAD(TO_CHAR(I.CFOP), 4, '0') COD_NAT,
       NVL(I.BASE_CALCULO_ICMS, 0) VL_BC_ICMS,
       NVL(I.ALIQUOTA_ICMS, 0) ALIQ_ICMS,
       NVL(I.VALOR_ICMS, 0) VL_ICMS,
       NVL(I.BASE_CALCULO_ICMS_ST, 0) VL_BC_ICMS_ST,
       NVL(I.ALIQUOTA_ICMS_ST, 0) ALIQ_ST,
       NVL(DECODE(NVL(I.BASE_CALCULO_ICMS_ST, 0), 0, 0, I.VALOR_ICMS_ST), 0) VL_ICMS_ST,
       '0' IND_APUR,
       NVL(LPAD(I.CST_IPI, 2, '0'), ' ') CST_IPI,
       ' ' COD_ENQ,
       NVL(I.BASE_CALCULO_IPI, 0) VL_BC_IPI,
       NVL(I.ALIQUOTA_IPI, 0) ALIQ_IPI,
       NVL(I.VLR_IPI_ITEM, 0) VL_IPI,
       NVL(LPAD(I.CST_PIS, 2, '0'), ' ') CST_PIS,
       NVL(I.BASE_CALCULO_PIS, 0) VL_BC_PIS,
       NVL(I.ALIQUOTA_PIS, 0) ALIQ_PIS,
       ' ' QUANT_BC_PIS,
       ' ' ALIQ_PIS,
       NVL(I.VALOR_PIS, 0) VL_PIS,
       NVL(LPAD(I.CST_COFINS, 2, '0'), ' ') CST_COFINS,
       NVL(I.BASE_CALCULO_COFINS, 0) VL_BC_COFINS,
       NVL(I.ALIQUOTA_COFINS, 0) ALIQ_COFINS,
       ' ' QUANT_BC_COFINS,
       ' ' ALIQ_COFINS,
       NVL(I.VALOR_COFINS, 0) VL_COFINS,
       NVL(TRIM(I.CODIGO_CONTA_CONTABIL), ' ') COD_CTA,
       '0,00' VL_ABAT_NT,
       I.ID_ITEM_NOTA,
       TRIM(N.MODELO) MODELO_DOC,
       N.TIPO_DOCUMENTO,
       N.DATA_EMISSAO,
       N.ID_NOTA_FISCAL
  FROM OBRIX_FIS.TEMP_EFD_NOTA O
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
  JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  LEFT JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
  LEFT JOIN OBRIX_VEN.PRODUTO P ON P.CODIGO_PRODUTO = I.CODIGO_PRODUTO
 WHERE N.COD_SIT NOT IN ('02', '03', '04', '05')
   AND NOT (CASE WHEN TRIM(N.MODELO) IN ('01', '1B', '04', '55', '65') THEN TRIM(N.MODELO) ELSE '55' END
            IN ('55', '65') AND N.EMITENTE = 0)
   AND I.GERAREGISTROITEM = 1
   AND (I.CODIGO_PRODUTO IS NOT NULL OR I.CODIGO_MATERIAL IS NOT NULL)
   AND TRUNC(NVL(I.QUANTIDADE, 0), 3) > 0
 ORDER BY O.ORDEM NULLS FIRST, I.NUMERO_ITEM, I.ID_ITEM_NOTA
