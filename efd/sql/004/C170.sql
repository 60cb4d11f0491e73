/* Q_RegistroC170 of the first generation: the items of the notes the file itemises (not an NF-e of
   the company's own issue), numbered in the order of the note. IND_MOV is the item's own physical
   movement (ITEM_NOTA.IND_MOV: 0 the goods move, 1 they do not, as for a complementary note, simple
   billing or a symbolic shipment; Guia Prático 2.0.0 to 2.0.7, C170 field 09), 0 when the item
   never stated it. COD_NAT is the CFOP in four digits, the nature 0400 lists for it. ALIQ_PIS and
   ALIQ_COFINS (in percent) carry two decimals, as the guides of 2009 to 2011 give them (2.0.0 to
   2.0.5, C170 fields 27 and 33: four only from January 2012). The per-unit PIS and COFINS fields
   stay empty: the items are taxed by rate. The notes are those of the run (OBRIX_FIS.TEMP_EFD_NOTA:
   the companies' documents issued or entered in the period), in the order of C100 (NOTA_TIPO to
   NOTA_DOCUMENTO, ID_NOTA_FISCAL: the table's ORDEM), which the run follows in step; the lines of a
   note C100 does not itemise are passed over. ID_ITEM_NOTA and TIPO_DOCUMENTO (not written) are the
   item and its direction for the lines that follow (C172, C176: outgoing items only), which follow
   the items in step by the note's order and NUMERO_ITEM, ID_ITEM_NOTA. */
SELECT 'C170' REG,
       TO_CHAR(I.NUMERO_ITEM) NUM_ITEM,
       NVL(I.CODIGO_PRODUTO, 'M' || TO_CHAR(I.CODIGO_MATERIAL)) COD_ITEM,
       NVL(SUBSTR(OBRIX.RETIRA_ESPACOS(OBRIX.TIRA_ACENTO(I.DESCRICAO)), 1, 250), ' ') DESCR_COMPL,
       NVL(I.QUANTIDADE, 0) QTD,
       NVL(I.UNIDADE_MEDIDA, M.UNIDADE_MEDIDA) UNID,
       NVL(I.TOTAL_ITEM, 0) VL_ITEM,
       NVL(I.VALOR_DESCONTO, 0) VL_DESC,
       CASE WHEN I.IND_MOV IN (0, 1) THEN TO_CHAR(I.IND_MOV) ELSE '0' END IND_MOV,
       NVL(LPAD(TRIM(I.CST_ICMS), 3, '0'), '090') CST_ICMS,
       TO_CHAR(I.CFOP) CFOP,
       LPAD(TO_CHAR(I.CFOP), 4, '0') COD_NAT,
       NVL(I.BASE_CALCULO_ICMS, 0) VL_BC_ICMS,
       NVL(I.ALIQUOTA_ICMS, 0) ALIQ_ICMS,
       NVL(I.VALOR_ICMS, 0) VL_ICMS,
       NVL(I.BASE_CALCULO_ICMS_ST, 0) VL_BC_ICMS_ST,
       NVL(I.ALIQUOTA_ICMS_ST, 0) ALIQ_ST,
       NVL(I.VALOR_ICMS_ST, 0) VL_ICMS_ST,
       CASE WHEN TRIM(I.CST_IPI) IS NULL THEN ' ' ELSE '0' END IND_APUR,
       NVL(TRIM(I.CST_IPI), ' ') CST_IPI,
       ' ' COD_ENQ,
       CASE WHEN TRIM(I.CST_IPI) IS NOT NULL THEN NVL(I.BASE_CALCULO_IPI, 0) END VL_BC_IPI,
       CASE WHEN TRIM(I.CST_IPI) IS NOT NULL THEN NVL(I.ALIQUOTA_IPI, 0) END ALIQ_IPI,
       CASE WHEN TRIM(I.CST_IPI) IS NOT NULL THEN NVL(I.VLR_IPI_ITEM, 0) END VL_IPI,
       NVL(TRIM(I.CST_PIS), ' ') CST_PIS,
       NVL(I.BASE_CALCULO_PIS, 0) VL_BC_PIS,
       NVL(I.ALIQUOTA_PIS, 0) ALIQ_PIS,
       ' ' QUANT_BC_PIS,
       ' ' ALIQ_PIS,
       NVL(I.VALOR_PIS, 0) VL_PIS,
       NVL(TRIM(I.CST_COFINS), ' ') CST_COFINS,
       NVL(I.BASE_CALCULO_COFINS, 0) VL_BC_COFINS,
       NVL(I.ALIQUOTA_COFINS, 0) ALIQ_COFINS,
       ' ' QUANT_BC_COFINS,
       ' ' ALIQ_COFINS,
       NVL(I.VALOR_COFINS, 0) VL_COFINS,
       NVL(TRIM(I.CODIGO_CONTA_CONTABIL), ' ') COD_CTA,
       I.ID_ITEM_NOTA,
       I.TIPO_DOCUMENTO,
       N.TIPO_DOCUMENTO NOTA_TIPO,
       N.EMITENTE NOTA_EMITENTE,
       N.ID_ENTIDADE NOTA_ENTIDADE,
       TRIM(N.MODELO) NOTA_MODELO,
       N.SERIE NOTA_SERIE,
       N.DOCUMENTO NOTA_DOCUMENTO,
       N.ID_NOTA_FISCAL,
       I.NUMERO_ITEM
  FROM OBRIX_FIS.TEMP_EFD_NOTA O
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
  JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  LEFT JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
 WHERE NOT (N.EMITENTE = 0 AND TRIM(N.MODELO) = '55')
   AND (I.CODIGO_PRODUTO IS NOT NULL OR I.CODIGO_MATERIAL IS NOT NULL)
 ORDER BY O.ORDEM, I.NUMERO_ITEM, I.ID_ITEM_NOTA
