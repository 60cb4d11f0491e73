/* Q_RegistroC190: the analytic lines of each C100 document per CST, CFOP and ICMS rate, from its
   items (not for a cancelled, denied or unused document), read from the run's month of item lines
   (OBRIX_FIS.TEMP_EFD_MES_ITEM, the rows C100 sums), in the order of C100 (TIPO_DOCUMENTO,
   DATA_EMISSAO, ID_NOTA_FISCAL: the run's ORDEM), which the run follows in step. ALIQ_CHAVE (not written) is the
   line's rate, which with CST_ICMS and CFOP orders the lines of a document and finds the line's
   C191. */
SELECT 'C190' REG,
       X.CST_ICMS,
       X.CFOP,
       REPLACE(TO_CHAR(TRUNC(NVL(X.ALIQ, 0), 2), 'FM9999999999999990.00'), '.', ',') ALIQ_ICMS,
       REPLACE(TO_CHAR(ROUND(NVL(X.OPR, 0), 2), 'FM9999999999999990.00'), '.', ',') VL_OPR,
       REPLACE(TO_CHAR(TRUNC(NVL(X.BC, 0), 2), 'FM9999999999999990.00'), '.', ',') VL_BC_ICMS,
       REPLACE(TO_CHAR(TRUNC(NVL(X.ICMS, 0), 2), 'FM9999999999999990.00'), '.', ',') VL_ICMS,
       REPLACE(TO_CHAR(TRUNC(NVL(X.BCST, 0), 2), 'FM9999999999999990.00'), '.', ',') VL_BC_ICMS_ST,
       REPLACE(TO_CHAR(TRUNC(NVL(X.ST, 0), 2), 'FM9999999999999990.00'), '.', ',') VL_ICMS_ST,
       REPLACE(TO_CHAR(ROUND(NVL(X.RED, 0), 2), 'FM9999999999999990.00'), '.', ',') VL_RED_BC,
       REPLACE(TO_CHAR(TRUNC(NVL(X.IPI, 0), 2), 'FM9999999999999990.00'), '.', ',') VL_IPI,
       ' ' COD_OBS,
       X.ALIQ ALIQ_CHAVE,
       X.ID_NOTA_FISCAL,
       X.TIPO_DOCUMENTO,
       X.DATA_EMISSAO
  FROM (SELECT T.ORDEM, T.TIPO_DOCUMENTO, T.DATA_EMISSAO, T.ID_NOTA_FISCAL, LPAD(NVL(T.CST_ICMS, '0'), 3, '0') CST_ICMS,
               LPAD(TO_CHAR(T.CFOP), 4, '0') CFOP,
               TRUNC(NVL(T.ALIQUOTA_ICMS, 0), 2) ALIQ,
               SUM(NVL(T.VALOR_CONTABIL, 0)) OPR,
               SUM(NVL(T.BASE_CALCULO_ICMS, 0)) BC,
               SUM(NVL(T.VALOR_ICMS, 0)) ICMS,
               SUM(NVL(T.BASE_CALCULO_ICMS_ST, 0)) BCST,
               SUM(DECODE(NVL(T.BASE_CALCULO_ICMS_ST, 0), 0, 0, NVL(T.VALOR_ICMS_ST, 0))) ST,
               SUM(NVL(T.VALOR_REDUCAO_BASE_CALCULO, 0)
                   + DECODE(T.TIPO_DOCUMENTO, 0,
                            NVL(T.BASE_CALCULO_DESONERACAO_ICMS, 0) * NVL(T.ALIQUOTA_DESONERACAO_ICMS, 0) / 100, 0)) RED,
               SUM(DECODE(NVL(T.ALIQUOTA_IPI, 0), 0, 0, NVL(T.VLR_IPI_ITEM, 0))) IPI
          FROM OBRIX_FIS.TEMP_EFD_MES_ITEM T
         WHERE T.REGISTRO_EFD = 'C100'
           AND T.COD_SIT NOT IN ('02', '03', '04', '05')
         GROUP BY T.ORDEM, T.TIPO_DOCUMENTO, T.DATA_EMISSAO, T.ID_NOTA_FISCAL, LPAD(NVL(T.CST_ICMS, '0'), 3, '0'), LPAD(TO_CHAR(T.CFOP), 4, '0'), TRUNC(NVL(T.ALIQUOTA_ICMS, 0), 2)) X
 ORDER BY X.ORDEM, X.CST_ICMS, X.CFOP, X.ALIQ
