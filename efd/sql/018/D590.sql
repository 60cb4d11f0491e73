/* Q_RegistroD590: the analytic lines of one D500 document (:id_nota_fiscal) per CST, CFOP and ICMS
   rate, from its items (none for a cancelled or denied document). */
SELECT 'D590' REG,
       X.CST_ICMS,
       X.CFOP,
       X.ALIQ ALIQ_ICMS,
       X.OPR VL_OPR,
       X.BC VL_BC_ICMS,
       X.ICMS VL_ICMS,
       X.BCST VL_BC_ICMS_UF,
       X.ST VL_ICMS_UF,
       X.RED VL_RED_BC,
       ' ' COD_OBS
  FROM (SELECT LPAD(NVL(I.CST_ICMS, '0'), 3, '0') CST_ICMS,
               LPAD(TO_CHAR(I.CFOP), 4, '0') CFOP,
               TRUNC(NVL(I.ALIQUOTA_ICMS, 0), 2) ALIQ,
               SUM(NVL(I.VALOR_CONTABIL, 0)) OPR,
               SUM(NVL(I.BASE_CALCULO_ICMS, 0)) BC,
               SUM(NVL(I.VALOR_ICMS, 0)) ICMS,
               SUM(NVL(I.BASE_CALCULO_ICMS_ST, 0)) BCST,
               SUM(NVL(I.VALOR_ICMS_ST, 0)) ST,
               SUM(NVL(I.VALOR_REDUCAO_BASE_CALCULO, 0)) RED
          FROM OBRIX_NFE.NOTA_FISCAL N
          JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
         WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal
           AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
           AND N.COD_SIT NOT IN ('02', '03', '04', '05')
         GROUP BY LPAD(NVL(I.CST_ICMS, '0'), 3, '0'), LPAD(TO_CHAR(I.CFOP), 4, '0'), TRUNC(NVL(I.ALIQUOTA_ICMS, 0), 2)) X
 ORDER BY X.CST_ICMS, X.CFOP, X.ALIQ
