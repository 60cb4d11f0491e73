/* Q_RegistroC190 of the first generation: the analytic lines of each note, one per CST, CFOP and
   ICMS rate. VL_OPR is the items' accounting value (goods, freight, insurance, other expenses, ST
   and IPI once, less the discount). Layout "002" reads this statement too: its C190 ends with
   VL_IPI, so the file takes the fields its table has and COD_OBS is not written. The notes are
   those of the run (OBRIX_FIS.TEMP_EFD_NOTA: the companies' documents issued or entered in the
   period), in the order of C100 (NOTA_TIPO to NOTA_DOCUMENTO, ID_NOTA_FISCAL: the table's ORDEM),
   which the run follows in step, a note's lines by the texts of CST_ICMS, CFOP and ALIQ_ICMS; the
   lines of a note C100 does not analyse are passed over. The items are grouped by the run's
   document and the line's CST, CFOP and rate alone, the note's columns read once per line after,
   and CFOP and the rate written as text from the line's own values. With :gado_sem_icms 1 (layout "004") the
   cattle case (OBRIX_FIS.V_EFD_GADO_SEM_ICMS_PRIMEIRA: an entry of the entry form, NOTA_ENTRADA.ORIGEM
   "FE", whose group is CST 000 and CFOP 2101, of a company whose livestock parameters keep the
   producers' tax out of the books, OBRIX_PEC.PARAMETROS.IMPRIME_IMPOSTO_LIVROS 0) is written with
   ALIQ_ICMS, VL_BC_ICMS and VL_ICMS 0,00: the ICMS the books do not credit (Guia Prático 2.0.7, C190 field 07 and C100 field
   22: "o valor do ICMS creditado na operação de entrada"); C100 leaves the same amounts out of its
   totals, as C100 fields 21 and 22 are the sums of its C190 lines. "003" and "002" write the
   group as any other. */
SELECT 'C190' REG,
       X.CST_ICMS,
       TO_CHAR(X.CFOP) CFOP,
       REPLACE(TO_CHAR(TRUNC(X.ALIQ, 2), 'FM9999999999999990.00'), '.', ',') ALIQ_ICMS,
       X.VL_OPR,
       X.VL_BC_ICMS,
       X.VL_ICMS,
       X.VL_BC_ICMS_ST,
       X.VL_ICMS_ST,
       X.VL_RED_BC,
       X.VL_IPI,
       ' ' COD_OBS,
       N.TIPO_DOCUMENTO NOTA_TIPO,
       N.EMITENTE NOTA_EMITENTE,
       N.ID_ENTIDADE NOTA_ENTIDADE,
       TRIM(N.MODELO) NOTA_MODELO,
       N.SERIE NOTA_SERIE,
       N.DOCUMENTO NOTA_DOCUMENTO,
       N.ID_NOTA_FISCAL,
       X.ORDEM
  FROM (SELECT O.ORDEM, O.ID_NOTA_FISCAL,
               NVL(LPAD(TRIM(I.CST_ICMS), 3, '0'), '090') CST_ICMS,
               I.CFOP,
               CASE WHEN G.ID_ITEM_NOTA IS NOT NULL THEN 0 ELSE NVL(I.ALIQUOTA_ICMS, 0) END ALIQ,
               SUM(NVL(I.VALOR_CONTABIL, 0)) VL_OPR,
               SUM(CASE WHEN G.ID_ITEM_NOTA IS NOT NULL THEN 0 ELSE NVL(I.BASE_CALCULO_ICMS, 0) END) VL_BC_ICMS,
               SUM(CASE WHEN G.ID_ITEM_NOTA IS NOT NULL THEN 0 ELSE NVL(I.VALOR_ICMS, 0) END) VL_ICMS,
               SUM(NVL(I.BASE_CALCULO_ICMS_ST, 0)) VL_BC_ICMS_ST,
               SUM(NVL(I.VALOR_ICMS_ST, 0)) VL_ICMS_ST,
               SUM(NVL(I.VALOR_REDUCAO_BASE_CALCULO, 0)) VL_RED_BC,
               SUM(NVL(I.VLR_IPI_ITEM, 0)) VL_IPI
          FROM OBRIX_FIS.TEMP_EFD_NOTA O
          JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
          LEFT JOIN OBRIX_FIS.V_EFD_GADO_SEM_ICMS_PRIMEIRA G ON G.ID_ITEM_NOTA = I.ID_ITEM_NOTA AND :gado_sem_icms = 1
         GROUP BY O.ORDEM, O.ID_NOTA_FISCAL, NVL(LPAD(TRIM(I.CST_ICMS), 3, '0'), '090'), I.CFOP,
                  CASE WHEN G.ID_ITEM_NOTA IS NOT NULL THEN 0 ELSE NVL(I.ALIQUOTA_ICMS, 0) END) X
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = X.ID_NOTA_FISCAL
 ORDER BY X.ORDEM, X.CST_ICMS, TO_CHAR(X.CFOP), REPLACE(TO_CHAR(TRUNC(X.ALIQ, 2), 'FM9999999999999990.00'), '.', ',')
