/* Q_RegistroC190: the analytic lines of each C100 document per CST, CFOP and ICMS rate, from its
   items (not for a cancelled, denied or unused document): the lines of every document of the run
   (OBRIX_FIS.TEMP_EFD_NOTA: the companies' documents issued or entered in the period), in the order
   of C100 (TIPO_DOCUMENTO, DATA_EMISSAO, ID_NOTA_FISCAL: the table's ORDEM), which the run follows
   in step; those of a document C100 does not write are passed over. ALIQ_CHAVE (not written) is the
   line's rate, which with CST_ICMS and CFOP orders the lines of a document and finds the line's
   C191. The lines are grouped and ordered by the same keys, none of them ever null (ORDEM, the
   padded CST and CFOP, the rate of an item without one being 0), so that the one sort of the
   grouping gives their order; a sum of no value (every item's value null) is 0. */
SELECT 'C190' REG,
       LPAD(NVL(I.CST_ICMS, '0'), 3, '0') CST_ICMS,
       LPAD(TO_CHAR(I.CFOP), 4, '0') CFOP,
       TRUNC(NVL(I.ALIQUOTA_ICMS, 0), 2) ALIQ_ICMS,
       NVL(SUM(I.VALOR_CONTABIL), 0) VL_OPR,
       NVL(SUM(I.BASE_CALCULO_ICMS), 0) VL_BC_ICMS,
       NVL(SUM(I.VALOR_ICMS), 0) VL_ICMS,
       NVL(SUM(I.BASE_CALCULO_ICMS_ST), 0) VL_BC_ICMS_ST,
       NVL(SUM(CASE WHEN I.BASE_CALCULO_ICMS_ST <> 0 THEN I.VALOR_ICMS_ST END), 0) VL_ICMS_ST,
       NVL(SUM(NVL(I.VALOR_REDUCAO_BASE_CALCULO, 0)
               + CASE WHEN O.TIPO_DOCUMENTO = 0
                      THEN NVL(I.BASE_CALCULO_DESONERACAO_ICMS, 0) * NVL(I.ALIQUOTA_DESONERACAO_ICMS, 0) / 100
                      ELSE 0 END), 0) VL_RED_BC,
       NVL(SUM(CASE WHEN I.ALIQUOTA_IPI <> 0 THEN I.VLR_IPI_ITEM END), 0) VL_IPI,
       ' ' COD_OBS,
       TRUNC(NVL(I.ALIQUOTA_ICMS, 0), 2) ALIQ_CHAVE,
       O.ID_NOTA_FISCAL,
       O.TIPO_DOCUMENTO,
       O.DATA_EMISSAO
  FROM OBRIX_FIS.TEMP_EFD_NOTA O
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
  JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE N.COD_SIT NOT IN ('02', '03', '04', '05')
 GROUP BY O.ORDEM, LPAD(NVL(I.CST_ICMS, '0'), 3, '0'), LPAD(TO_CHAR(I.CFOP), 4, '0'), TRUNC(NVL(I.ALIQUOTA_ICMS, 0), 2),
          O.ID_NOTA_FISCAL, O.TIPO_DOCUMENTO, O.DATA_EMISSAO
 ORDER BY O.ORDEM NULLS FIRST, 2 NULLS FIRST, 3 NULLS FIRST, 4 NULLS FIRST,
          O.ID_NOTA_FISCAL NULLS FIRST, O.TIPO_DOCUMENTO NULLS FIRST, O.DATA_EMISSAO NULLS FIRST
