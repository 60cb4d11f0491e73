/* Q_RegistroC190: the analytic lines of each C100 document per CST, CFOP and ICMS rate, from its
   items (not for a cancelled, denied or unused document): the lines of every document of the run
   (OBRIX_FIS.TEMP_EFD_NOTA: the companies' documents issued or entered in the period), in the order
   of C100 (TIPO_DOCUMENTO, DATA_EMISSAO, ID_NOTA_FISCAL: the table's ORDEM), which the run follows
   in step; those of a document C100 does not write are passed over. ALIQ_CHAVE (not written) is the
   line's rate, which with CST_ICMS and CFOP orders the lines of a document and finds the line's
   C191. */
SELECT 'C190' REG,
       X.CST_ICMS,
       X.CFOP,
       NVL(X.ALIQ, 0) ALIQ_ICMS,
       NVL(X.OPR, 0) VL_OPR,
       NVL(X.BC, 0) VL_BC_ICMS,
       NVL(X.ICMS, 0) VL_ICMS,
       NVL(X.BCST, 0) VL_BC_ICMS_ST,
       NVL(X.ST, 0) VL_ICMS_ST,
       NVL(X.RED, 0) VL_RED_BC,
       NVL(X.IPI, 0) VL_IPI,
       ' ' COD_OBS,
       X.ALIQ ALIQ_CHAVE,
       X.ID_NOTA_FISCAL,
       X.TIPO_DOCUMENTO,
       X.DATA_EMISSAO
  FROM (SELECT O.ORDEM, O.TIPO_DOCUMENTO, O.DATA_EMISSAO, O.ID_NOTA_FISCAL, LPAD(NVL(I.CST_ICMS, '0'), 3, '0') CST_ICMS,
               LPAD(TO_CHAR(I.CFOP), 4, '0') CFOP,
               TRUNC(NVL(I.ALIQUOTA_ICMS, 0), 2) ALIQ,
               SUM(NVL(I.VALOR_CONTABIL, 0)) OPR,
               SUM(NVL(I.BASE_CALCULO_ICMS, 0)) BC,
               SUM(NVL(I.VALOR_ICMS, 0)) ICMS,
               SUM(NVL(I.BASE_CALCULO_ICMS_ST, 0)) BCST,
               SUM(DECODE(NVL(I.BASE_CALCULO_ICMS_ST, 0), 0, 0, NVL(I.VALOR_ICMS_ST, 0))) ST,
               SUM(NVL(I.VALOR_REDUCAO_BASE_CALCULO, 0)
                   + DECODE(N.TIPO_DOCUMENTO, 0,
                            NVL(I.BASE_CALCULO_DESONERACAO_ICMS, 0) * NVL(I.ALIQUOTA_DESONERACAO_ICMS, 0) / 100, 0)) RED,
               SUM(DECODE(NVL(I.ALIQUOTA_IPI, 0), 0, 0, NVL(I.VLR_IPI_ITEM, 0))) IPI
          FROM OBRIX_FIS.TEMP_EFD_NOTA O
          JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
          JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
         WHERE N.COD_SIT NOT IN ('02', '03', '04', '05')
         GROUP BY O.ORDEM, O.TIPO_DOCUMENTO, O.DATA_EMISSAO, O.ID_NOTA_FISCAL, LPAD(NVL(I.CST_ICMS, '0'), 3, '0'), LPAD(TO_CHAR(I.CFOP), 4, '0'), TRUNC(NVL(I.ALIQUOTA_ICMS, 0), 2)) X
 ORDER BY X.ORDEM, X.CST_ICMS, X.CFOP, X.ALIQ
