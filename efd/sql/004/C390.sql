/* Q_RegistroC390 of the first generation: the analytic lines of one consumer-sale note
   (:id_nota_fiscal), one per CST, CFOP and ICMS rate of its in-state sale items (CFOP 5, a
   value), when its order category takes C390. VL_OPR is the items' accounting value.
   ID_NOTA_FISCAL: the note when it has a text of additional information (else empty), for the
   observations of block 0. With :analiticas_com_cod_obs naming C390 (the row's AnaliticasComObservacao:
   "003") COD_OBS is the code under which 0460 lists the note's text (its id's last six digits, zero-padded,
   as 0450 and 0460 write them); otherwise blank.
   A text is one 0460 can list: more than blanks and line breaks. The lines of a note follow
   their CST, CFOP and the text of their rate. */
SELECT 'C390' REG,
       NVL(LPAD(TRIM(I.CST_ICMS), 3, '0'), '090') CST_ICMS,
       TO_CHAR(I.CFOP) CFOP,
       TRUNC(NVL(I.ALIQUOTA_ICMS, 0), 2) ALIQ_ICMS,
       SUM(NVL(I.VALOR_CONTABIL, 0)) VL_OPR,
       SUM(NVL(I.BASE_CALCULO_ICMS, 0)) VL_BC_ICMS,
       SUM(NVL(I.VALOR_ICMS, 0)) VL_ICMS,
       SUM(NVL(I.VALOR_REDUCAO_BASE_CALCULO, 0)) VL_RED_BC,
       CASE WHEN ' ' || :analiticas_com_cod_obs || ' ' LIKE '% C390 %' AND MAX(TRIM(REPLACE(REPLACE(N.OBSERVACOES, CHR(13), ''), CHR(10), ''))) IS NOT NULL
            THEN LPAD(TO_CHAR(MOD(MAX(N.ID_NOTA_FISCAL), 1000000)), 6, '0') ELSE ' ' END COD_OBS,
       MAX(CASE WHEN TRIM(REPLACE(REPLACE(N.OBSERVACOES, CHR(13), ''), CHR(10), '')) IS NOT NULL THEN N.ID_NOTA_FISCAL END) ID_NOTA_FISCAL
  FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA_C300_D500 N
  JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal
   AND N.TIPO_DOCUMENTO = 1
   AND N.LIVRO_FISCAL = 1
   AND N.EFD_REGISTROC390 = 1
   AND N.COD_SIT_NOTA NOT IN ('02', '04')
   AND SUBSTR(TO_CHAR(I.CFOP), 1, 1) = '5' AND NVL(I.TOTAL_ITEM, 0) > 0
 GROUP BY NVL(LPAD(TRIM(I.CST_ICMS), 3, '0'), '090'), I.CFOP, TRUNC(NVL(I.ALIQUOTA_ICMS, 0), 2)
 ORDER BY 2, 3, TO_CHAR(TRUNC(NVL(I.ALIQUOTA_ICMS, 0), 2), 'FM9999999999999990.00')
