/* Q_RegistroC590: the analytic lines of one C500 utility bill (:id_nota_fiscal) per CST, CFOP and
   ICMS rate, from its items (not for a cancelled, denied or unused bill). */
SELECT 'C590' REG,
       X.CST_ICMS,
       X.CFOP,
       NVL(X.ALIQ, 0) ALIQ_ICMS,
       NVL(X.OPR, 0) VL_OPR,
       NVL(X.BC, 0) VL_BC_ICMS,
       NVL(X.ICMS, 0) VL_ICMS,
       NVL(X.BCST, 0) VL_BC_ICMS_ST,
       NVL(X.ST, 0) VL_ICMS_ST,
       NVL(X.RED, 0) VL_RED_BC,
       ' ' COD_OBS
  FROM (SELECT LPAD(NVL(I.CST_ICMS, '0'), 3, '0') CST_ICMS,
               LPAD(TO_CHAR(I.CFOP), 4, '0') CFOP,
               TRUNC(NVL(I.ALIQUOTA_ICMS, 0), 2) ALIQ,
               SUM(NVL(I.VALOR_CONTABIL, 0)) OPR,
               SUM(NVL(I.BASE_CALCULO_ICMS, 0)) BC,
               SUM(NVL(I.VALOR_ICMS, 0)) ICMS,
               SUM(NVL(I.BASE_CALCULO_ICMS_ST, 0)) BCST,
               SUM(DECODE(NVL(I.BASE_CALCULO_ICMS_ST, 0), 0, 0, NVL(I.VALOR_ICMS_ST, 0))) ST,
               SUM(NVL(I.VALOR_REDUCAO_BASE_CALCULO, 0)
                   + DECODE(N.TIPO_DOCUMENTO, 0,
                            NVL(I.BASE_CALCULO_DESONERACAO_ICMS, 0) * NVL(I.ALIQUOTA_DESONERACAO_ICMS, 0) / 100, 0)) RED
          FROM OBRIX_NFE.NOTA_FISCAL N
          JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
         WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal
           AND N.COD_SIT NOT IN ('02', '03', '04', '05')
         GROUP BY LPAD(NVL(I.CST_ICMS, '0'), 3, '0'), LPAD(TO_CHAR(I.CFOP), 4, '0'), TRUNC(NVL(I.ALIQUOTA_ICMS, 0), 2)) X
 ORDER BY X.CST_ICMS, X.CFOP, X.ALIQ
