/* Q_RegistroC490: the analytic lines of one Z reduction (:id_reducao_z) per CST, CFOP and ICMS
   rate, from its valid sales of register C400. */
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
          FROM OBRIX_FIS.V_EFD_VENDA_REDUCAO_Z S
         WHERE S.ID_REDUCAO_Z = :id_reducao_z
           AND S.REGISTRO_EFD = 'C400'
           AND S.COD_SIT NOT IN ('02', '03', '04', '05')
         GROUP BY LPAD(NVL(S.CST_ICMS, '0'), 3, '0'), LPAD(TO_CHAR(S.CFOP), 4, '0'), TRUNC(NVL(S.ALIQUOTA_ICMS, 0), 2)) X
 ORDER BY X.CST_ICMS, X.CFOP, X.ALIQ
