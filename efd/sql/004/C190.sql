/* Q_RegistroC190 of the first generation: the analytic lines of each note, one per CST, CFOP and
   ICMS rate. VL_OPR is the items' accounting value (goods, freight, insurance, other expenses, ST
   and IPI once, less the discount). Layout "002" reads this statement too: its C190 ends with
   VL_IPI, so the file takes the fields its table has and COD_OBS is not written. The notes are
   those of the run (OBRIX_FIS.TEMP_EFD_NOTA: the companies' documents issued or entered in the
   period), in the order of C100 (NOTA_TIPO to NOTA_DOCUMENTO, ID_NOTA_FISCAL: the table's ORDEM),
   which the run follows in step, a note's lines by the texts of CST_ICMS, CFOP and ALIQ_ICMS; the
   lines of a note C100 does not analyse are passed over. */
SELECT X.*
  FROM (SELECT 'C190' REG,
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
               ' ' COD_OBS,
               N.TIPO_DOCUMENTO NOTA_TIPO,
               N.EMITENTE NOTA_EMITENTE,
               N.ID_ENTIDADE NOTA_ENTIDADE,
               TRIM(N.MODELO) NOTA_MODELO,
               N.SERIE NOTA_SERIE,
               N.DOCUMENTO NOTA_DOCUMENTO,
               N.ID_NOTA_FISCAL,
               O.ORDEM
          FROM OBRIX_FIS.TEMP_EFD_NOTA O
          JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
          JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
         GROUP BY O.ORDEM, N.TIPO_DOCUMENTO, N.EMITENTE, N.ID_ENTIDADE, TRIM(N.MODELO), N.SERIE, N.DOCUMENTO, N.ID_NOTA_FISCAL,
                  NVL(LPAD(TRIM(I.CST_ICMS), 3, '0'), '090'), I.CFOP, NVL(I.ALIQUOTA_ICMS, 0)) X
 ORDER BY X.ORDEM, X.CST_ICMS, X.CFOP, X.ALIQ_ICMS
