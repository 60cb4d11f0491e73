/* Q_RegistroC110 of the first generation, layouts "003" and "002": the complementary information
   of a C100 note (:id_nota_fiscal) whose category takes C110, of any issuer but, with
   :nfe_propria_so_analiticos 1, an NF-e of the company's own issue (which has C100 and C190 alone,
   Guia Prático 2.0.0 to 2.0.3, C100 "Exceção 2"): the note's text without accents, whole, coded as
   0450 lists it (the note id's last six digits). ID_NOTA_FISCAL (not written) is the note of the
   lines that follow (C113, C115). */
SELECT 'C110' REG,
       LPAD(TO_CHAR(MOD(N.ID_NOTA_FISCAL, 1000000)), 6, '0') COD_INF,
       TRIM(OBRIX.TIRA_ACENTO(N.OBSERVACOES)) TXT_COMPL,
       N.ID_NOTA_FISCAL
  FROM OBRIX_NFE.NOTA_FISCAL N
  JOIN OBRIX_FIS.V_EFD_NOTA_REGISTROS_C R ON R.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal
   AND R.EFD_REGISTROC110 = 1
   AND TRIM(REPLACE(REPLACE(N.OBSERVACOES, CHR(13), ''), CHR(10), '')) IS NOT NULL
   AND (:nfe_propria_so_analiticos = 0 OR NOT (TRIM(N.MODELO) = '55' AND N.EMITENTE = 0))
