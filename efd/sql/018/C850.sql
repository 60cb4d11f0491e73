/* Q_RegistroC850: the analytic lines of one receipt (:id_nota_fiscal) per CST, CFOP and ICMS rate;
   none for a cancelled receipt. */
SELECT 'C850' REG,
       X.CST_ICMS,
       X.CFOP,
       X.ALIQ ALIQ_ICMS,
       X.OPR VL_OPR,
       X.BC VL_BC_ICMS,
       X.ICMS VL_ICMS,
       ' ' COD_OBS
  FROM (SELECT LPAD(NVL(V.CST_ICMS, '0'), 3, '0') CST_ICMS, LPAD(TO_CHAR(V.CFOP), 4, '0') CFOP,
               TRUNC(NVL(V.ALIQUOTA_ICMS, 0), 2) ALIQ, SUM(ROUND(NVL(V.VALOR_CONTABIL, 0), 2)) OPR,
               SUM(NVL(V.BASE_CALCULO_ICMS, 0)) BC, SUM(NVL(V.VALOR_ICMS, 0)) ICMS
          FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
         WHERE V.ID_NOTA_FISCAL = :id_nota_fiscal
           AND V.REGISTRO_EFD = 'C800'
           AND V.COD_SIT NOT IN ('02', '03', '04', '05')
           AND NVL(V.SITUACAO_NFE, 'A') <> 'C'
         GROUP BY LPAD(NVL(V.CST_ICMS, '0'), 3, '0'), LPAD(TO_CHAR(V.CFOP), 4, '0'), TRUNC(NVL(V.ALIQUOTA_ICMS, 0), 2)) X
 ORDER BY X.CST_ICMS, X.CFOP, X.ALIQ
