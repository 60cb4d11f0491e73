/* Q_RegistroD190 of the first generation: the analytic lines of each transport document, one per
   CST, CFOP and ICMS rate. The documents are those of the run (OBRIX_FIS.TEMP_EFD_NOTA: the
   companies' documents issued or entered in the period), in the order of D100 (NOTA_TIPO to
   NOTA_DOCUMENTO, ID_NOTA_FISCAL: the table's ORDEM), which the run follows in step, a document's
   lines by the texts of CST_ICMS, CFOP and ALIQ_ICMS (so the rate comes as its text, cut to 2
   decimals); the lines of a document D100 does not analyse are passed over. */
SELECT X.*
  FROM (SELECT 'D190' REG,
               NVL(LPAD(TRIM(I.CST_ICMS), 3, '0'), '090') CST_ICMS,
               TO_CHAR(I.CFOP) CFOP,
               REPLACE(TO_CHAR(TRUNC(NVL(I.ALIQUOTA_ICMS, 0), 2), 'FM9999999999999990.00'), '.', ',') ALIQ_ICMS,
               SUM(NVL(I.VALOR_CONTABIL, 0)) VL_OPR,
               SUM(NVL(I.BASE_CALCULO_ICMS, 0)) VL_BC_ICMS,
               SUM(NVL(I.VALOR_ICMS, 0)) VL_ICMS,
               SUM(NVL(I.VALOR_REDUCAO_BASE_CALCULO, 0)) VL_RED_BC,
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
         WHERE TRIM(N.MODELO) IN ('07', '08', '8B', '09', '10', '11', '26', '27', '57')
         GROUP BY O.ORDEM, N.TIPO_DOCUMENTO, N.EMITENTE, N.ID_ENTIDADE, TRIM(N.MODELO), N.SERIE, N.DOCUMENTO, N.ID_NOTA_FISCAL,
                  NVL(LPAD(TRIM(I.CST_ICMS), 3, '0'), '090'), I.CFOP, NVL(I.ALIQUOTA_ICMS, 0)) X
 ORDER BY X.ORDEM, X.CST_ICMS, X.CFOP, X.ALIQ_ICMS
