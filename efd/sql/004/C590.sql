/* Q_RegistroC590 of the first generation: the analytic lines of a utility bill
   (:id_nota_fiscal), one per CST, CFOP and ICMS rate. With :analiticas_com_cod_obs naming C590 (the row's
   AnaliticasComObservacao: "002") COD_OBS is the code under which 0460 lists the bill's text (its id's last
   six digits, zero-padded, as 0450 and 0460 write them); otherwise blank.
   A text is one 0460 can list: more than blanks and line breaks. The lines of a bill follow
   their CST, CFOP and the text of their rate. */
SELECT 'C590' REG,
       NVL(LPAD(TRIM(I.CST_ICMS), 3, '0'), '090') CST_ICMS,
       TO_CHAR(I.CFOP) CFOP,
       NVL(I.ALIQUOTA_ICMS, 0) ALIQ_ICMS,
       SUM(NVL(I.VALOR_CONTABIL, 0)) VL_OPR,
       SUM(NVL(I.BASE_CALCULO_ICMS, 0)) VL_BC_ICMS,
       SUM(NVL(I.VALOR_ICMS, 0)) VL_ICMS,
       SUM(NVL(I.BASE_CALCULO_ICMS_ST, 0)) VL_BC_ICMS_ST,
       SUM(NVL(I.VALOR_ICMS_ST, 0)) VL_ICMS_ST,
       SUM(NVL(I.VALOR_REDUCAO_BASE_CALCULO, 0)) VL_RED_BC,
       CASE WHEN ' ' || :analiticas_com_cod_obs || ' ' LIKE '% C590 %'
                 AND (SELECT TRIM(REPLACE(REPLACE(N.OBSERVACOES, CHR(13), ''), CHR(10), '')) FROM OBRIX_NFE.NOTA_FISCAL N WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal) IS NOT NULL
            THEN LPAD(TO_CHAR(MOD(:id_nota_fiscal, 1000000)), 6, '0') ELSE ' ' END COD_OBS
  FROM OBRIX_NFE.ITEM_NOTA I
 WHERE I.ID_NOTA_FISCAL = :id_nota_fiscal
 GROUP BY NVL(LPAD(TRIM(I.CST_ICMS), 3, '0'), '090'), I.CFOP, NVL(I.ALIQUOTA_ICMS, 0)
 ORDER BY 2, 3, TO_CHAR(TRUNC(NVL(I.ALIQUOTA_ICMS, 0), 2), 'FM9999999999999990.00')
