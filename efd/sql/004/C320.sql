/* Q_RegistroC320 of the first generation: the analytic lines of one C300 line, one per CST,
   CFOP and ICMS rate over the in-state sale items (CFOP 5, a value) of the valid notes of its
   series (:serie) and day (:dia) within its range, whose order category takes C320; a cancelled
   note adds nothing. VL_OPR is the items' accounting value. ID_NOTA_FISCAL: the highest note of
   the group with a text of additional information (none: empty), for the observations of block 0;
   CST_ICMS, CFOP and ALIQ, with the C300 line's
   SERIE, DIA, NUM_INI and NUM_FIN, are read by C321. With :analiticas_com_cod_obs naming C320 (the row's
   AnaliticasComObservacao: "003" and "002") COD_OBS is the code under which 0460 lists the note's text (its
   id's last six digits, zero-padded, as 0450 and 0460 write them); otherwise blank.
   A text is one 0460 can list: more than blanks and line breaks. */
SELECT 'C320' REG,
       X.CST_ICMS,
       X.CFOP,
       X.ALIQ ALIQ_ICMS,
       X.OPR VL_OPR,
       X.BC VL_BC_ICMS,
       X.ICMS VL_ICMS,
       X.RED VL_RED_BC,
       CASE WHEN ' ' || :analiticas_com_cod_obs || ' ' LIKE '% C320 %' AND X.ID_NOTA_FISCAL IS NOT NULL
            THEN LPAD(TO_CHAR(MOD(X.ID_NOTA_FISCAL, 1000000)), 6, '0') ELSE ' ' END COD_OBS,
       X.ALIQ,
       X.ID_NOTA_FISCAL,
       :serie SERIE,
       :dia DIA,
       :num_ini NUM_INI,
       :num_fin NUM_FIN
  FROM (SELECT NVL(LPAD(TRIM(I.CST_ICMS), 3, '0'), '090') CST_ICMS,
               TO_CHAR(I.CFOP) CFOP,
               TRUNC(NVL(I.ALIQUOTA_ICMS, 0), 2) ALIQ,
               SUM(NVL(I.VALOR_CONTABIL, 0)) OPR,
               SUM(NVL(I.BASE_CALCULO_ICMS, 0)) BC,
               SUM(NVL(I.VALOR_ICMS, 0)) ICMS,
               SUM(NVL(I.VALOR_REDUCAO_BASE_CALCULO, 0)) RED,
               MAX(CASE WHEN TRIM(REPLACE(REPLACE(N.OBSERVACOES, CHR(13), ''), CHR(10), '')) IS NOT NULL THEN N.ID_NOTA_FISCAL END) ID_NOTA_FISCAL
          FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA_C300_D500 N
          JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
         WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND N.TIPO_DOCUMENTO = 1
           AND N.DATA_EFD >= :data_inicial AND N.DATA_EFD < TRUNC(:data_final) + 1
           AND TRUNC(N.DATA_EMISSAO) = :dia
           AND NVL(TRIM(N.SERIE), ' ') = :serie
           AND TO_NUMBER(OBRIX.SO_NUMERO(N.DOCUMENTO)) BETWEEN :num_ini AND :num_fin
           AND N.LIVRO_FISCAL = 1
           AND N.EFD_REGISTROC300 = 1
           AND N.EFD_REGISTROC320 = 1
           AND TRIM(N.MODELO) = '02'
           AND N.COD_SIT_NOTA NOT IN ('02', '04')
           AND SUBSTR(TO_CHAR(I.CFOP), 1, 1) = '5' AND NVL(I.TOTAL_ITEM, 0) > 0
         GROUP BY NVL(LPAD(TRIM(I.CST_ICMS), 3, '0'), '090'), TO_CHAR(I.CFOP), TRUNC(NVL(I.ALIQUOTA_ICMS, 0), 2)) X
 ORDER BY X.CST_ICMS, X.CFOP, X.ALIQ
