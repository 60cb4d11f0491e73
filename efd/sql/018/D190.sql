/* Q_RegistroD190: the analytic lines of one D100 document (:id_nota_fiscal) per CST, CFOP and
   ICMS rate (not for a cancelled, denied or unused document). The CST is its last two digits
   after an origin digit 0 (a service has no goods origin; "040" when empty), so items of CST 190
   and 090 share one line; the base leaves out CST 040 and 090. */
SELECT 'D190' REG,
       X.CST_ICMS,
       X.CFOP,
       X.ALIQ ALIQ_ICMS,
       X.OPR VL_OPR,
       X.BC VL_BC_ICMS,
       X.ICMS VL_ICMS,
       X.RED VL_RED_BC,
       ' ' COD_OBS
  FROM (SELECT '0' || SUBSTR(LPAD(NVL(I.CST_ICMS, '040'), 3, '0'), 2, 2) CST_ICMS,
               LPAD(TO_CHAR(I.CFOP), 4, '0') CFOP,
               ROUND(NVL(I.ALIQUOTA_ICMS, 0), 2) ALIQ,
               SUM(NVL(I.VALOR_CONTABIL, 0)) OPR,
               SUM(CASE WHEN SUBSTR(LPAD(NVL(I.CST_ICMS, '040'), 3, '0'), 2, 2) IN ('40', '90') THEN 0
                        ELSE NVL(I.BASE_CALCULO_ICMS, 0) END) BC,
               SUM(NVL(I.VALOR_ICMS, 0)) ICMS,
               SUM(NVL(I.VALOR_REDUCAO_BASE_CALCULO, 0)) RED
          FROM OBRIX_NFE.NOTA_FISCAL N
          JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
         WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal
           AND N.COD_SIT NOT IN ('02', '03', '04', '05')
         GROUP BY '0' || SUBSTR(LPAD(NVL(I.CST_ICMS, '040'), 3, '0'), 2, 2), LPAD(TO_CHAR(I.CFOP), 4, '0'), ROUND(NVL(I.ALIQUOTA_ICMS, 0), 2)) X
 ORDER BY X.CST_ICMS, X.CFOP, X.ALIQ
