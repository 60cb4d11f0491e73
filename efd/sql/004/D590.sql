/* Q_RegistroD590 of the first generation: the analytic lines of one communication document
   (:id_nota_fiscal, not cancelled) whose category takes D590, one per CST, CFOP and ICMS rate.
   VL_OPR is the items' accounting value. With :analiticas_com_cod_obs naming D590 (the row's
   AnaliticasComObservacao: "003" and "002") COD_OBS is the code under which 0460 lists the note's text (its
   id's last six digits, zero-padded, as 0450 and 0460 write them); otherwise blank.
   A text is one 0460 can list: more than blanks and line breaks. The lines are ordered by the texts of
   CST_ICMS, CFOP and ALIQ_ICMS, so the rate comes as its text, cut to 2 decimals. */
SELECT 'D590' REG,
       NVL(LPAD(TRIM(I.CST_ICMS), 3, '0'), '090') CST_ICMS,
       TO_CHAR(I.CFOP) CFOP,
       REPLACE(TO_CHAR(TRUNC(NVL(I.ALIQUOTA_ICMS, 0), 2), 'FM9999999999999990.00'), '.', ',') ALIQ_ICMS,
       SUM(NVL(I.VALOR_CONTABIL, 0)) VL_OPR,
       SUM(NVL(I.BASE_CALCULO_ICMS, 0)) VL_BC_ICMS,
       SUM(NVL(I.VALOR_ICMS, 0)) VL_ICMS,
       SUM(NVL(I.BASE_CALCULO_ICMS_ST, 0)) VL_BC_ICMS_ST,
       SUM(NVL(I.VALOR_ICMS_ST, 0)) VL_ICMS_ST,
       SUM(NVL(I.VALOR_REDUCAO_BASE_CALCULO, 0)) VL_RED_BC,
       CASE WHEN ' ' || :analiticas_com_cod_obs || ' ' LIKE '% D590 %' AND MAX(TRIM(REPLACE(REPLACE(N.OBSERVACOES, CHR(13), ''), CHR(10), ''))) IS NOT NULL
            THEN LPAD(TO_CHAR(MOD(MAX(N.ID_NOTA_FISCAL), 1000000)), 6, '0') ELSE ' ' END COD_OBS
  FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA_C300_D500 N
  JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal
   AND N.LIVRO_FISCAL = 1
   AND N.EFD_REGISTROD590 = 1
   AND N.COD_SIT_NOTA NOT IN ('02', '04')
 GROUP BY NVL(LPAD(TRIM(I.CST_ICMS), 3, '0'), '090'), I.CFOP, TRUNC(NVL(I.ALIQUOTA_ICMS, 0), 2)
 ORDER BY 2, 3, 4
