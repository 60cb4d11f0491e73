/* Q_RegistroC190 of the first generation: the analytic lines of a note (:id_nota_fiscal), one per
   CST, CFOP and ICMS rate. VL_OPR is the items' accounting value (goods, freight, insurance,
   other expenses, ST and IPI once, less the discount). Layout "002" reads this statement too: its
   C190 ends with VL_IPI, so the file takes the fields its table has and COD_OBS is not written. */
SELECT 'C190' REG,
       NVL(LPAD(TRIM(I.CST_ICMS), 3, '0'), '090') CST_ICMS,
       TO_CHAR(I.CFOP) CFOP,
       REPLACE(TO_CHAR(TRUNC(NVL(I.ALIQUOTA_ICMS, 0), 2), 'FM9999999999999990.00'), '.', ',') ALIQ_ICMS,
       REPLACE(TO_CHAR(TRUNC(SUM(NVL(I.VALOR_CONTABIL, 0)), 2), 'FM9999999999999990.00'), '.', ',') VL_OPR,
       REPLACE(TO_CHAR(TRUNC(SUM(NVL(I.BASE_CALCULO_ICMS, 0)), 2), 'FM9999999999999990.00'), '.', ',') VL_BC_ICMS,
       REPLACE(TO_CHAR(TRUNC(SUM(NVL(I.VALOR_ICMS, 0)), 2), 'FM9999999999999990.00'), '.', ',') VL_ICMS,
       REPLACE(TO_CHAR(TRUNC(SUM(NVL(I.BASE_CALCULO_ICMS_ST, 0)), 2), 'FM9999999999999990.00'), '.', ',') VL_BC_ICMS_ST,
       REPLACE(TO_CHAR(TRUNC(SUM(NVL(I.VALOR_ICMS_ST, 0)), 2), 'FM9999999999999990.00'), '.', ',') VL_ICMS_ST,
       REPLACE(TO_CHAR(TRUNC(SUM(NVL(I.VALOR_REDUCAO_BASE_CALCULO, 0)), 2), 'FM9999999999999990.00'), '.', ',') VL_RED_BC,
       REPLACE(TO_CHAR(TRUNC(SUM(NVL(I.VLR_IPI_ITEM, 0)), 2), 'FM9999999999999990.00'), '.', ',') VL_IPI,
       ' ' COD_OBS
  FROM OBRIX_NFE.ITEM_NOTA I
 WHERE I.ID_NOTA_FISCAL = :id_nota_fiscal
 GROUP BY NVL(LPAD(TRIM(I.CST_ICMS), 3, '0'), '090'), I.CFOP, NVL(I.ALIQUOTA_ICMS, 0)
 ORDER BY 2, 3, 4
