/* Q_RegistroC490 of the first generation: the analytic lines of one Z reduction (:id_reducao_z)
   per CST, CFOP and ICMS rate, from its valid sales whose order category takes C400. VL_OPR is
   the items' accounting value, rounded per item. A statement of its own: the first generation's
   sales come from its own row source (OBRIX_FIS.V_EFD_VENDA_C400_PRIMEIRA, by the order category's
   switch), not from the later codes' register of the sale. */
SELECT 'C490' REG,
       X.CST_ICMS,
       X.CFOP,
       X.ALIQ ALIQ_ICMS,
       X.OPR VL_OPR,
       X.BC VL_BC_ICMS,
       X.ICMS VL_ICMS,
       ' ' COD_OBS
  FROM (SELECT LPAD(NVL(S.CST_ICMS, '0'), 3, '0') CST_ICMS,
               LPAD(TO_CHAR(S.CFOP), 4, '0') CFOP,
               TRUNC(NVL(S.ALIQUOTA_ICMS, 0), 2) ALIQ,
               SUM(ROUND(NVL(S.VALOR_CONTABIL, 0), 2)) OPR,
               SUM(NVL(S.BASE_CALCULO_ICMS, 0)) BC,
               SUM(NVL(S.VALOR_ICMS, 0)) ICMS
          FROM OBRIX_FIS.V_EFD_VENDA_C400_PRIMEIRA S
         WHERE S.ID_REDUCAO_Z = :id_reducao_z
         GROUP BY LPAD(NVL(S.CST_ICMS, '0'), 3, '0'), LPAD(TO_CHAR(S.CFOP), 4, '0'), TRUNC(NVL(S.ALIQUOTA_ICMS, 0), 2)) X
 ORDER BY X.CST_ICMS, X.CFOP, X.ALIQ
