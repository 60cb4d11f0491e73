/* Q_RegistroC110 of the first generation, layouts "003" and "002": the complementary information of
   each C100 note whose category takes C110, of any issuer but, with :nfe_propria_so_analiticos 1,
   an NF-e of the company's own issue (which has C100 and C190 alone, Guia Prático 2.0.0 to 2.0.3,
   C100 "Exceção 2"): the note's text without accents, whole, coded as 0450 lists it (the note id's
   last six digits). The notes are those of the run (OBRIX_FIS.TEMP_EFD_NOTA: the companies'
   documents issued or entered in the period) (every note C100 dates in it among them), in the order
   of C100 (NOTA_TIPO to NOTA_DOCUMENTO, ID_NOTA_FISCAL: the table's ORDEM), which the run follows
   in step; the line of a note C100 does not write is passed over. ID_NOTA_FISCAL (not written) is
   the note of the lines that follow (C113, C115). */
SELECT 'C110' REG,
       LPAD(TO_CHAR(MOD(N.ID_NOTA_FISCAL, 1000000)), 6, '0') COD_INF,
       TRIM(OBRIX.TIRA_ACENTO(N.OBSERVACOES)) TXT_COMPL,
       N.ID_NOTA_FISCAL,
       N.TIPO_DOCUMENTO NOTA_TIPO,
       N.EMITENTE NOTA_EMITENTE,
       N.ID_ENTIDADE NOTA_ENTIDADE,
       TRIM(N.MODELO) NOTA_MODELO,
       N.SERIE NOTA_SERIE,
       N.DOCUMENTO NOTA_DOCUMENTO
  FROM OBRIX_FIS.TEMP_EFD_NOTA O
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
  JOIN OBRIX_FIS.V_EFD_NOTA_REGISTROS_C R ON R.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE R.EFD_REGISTROC110 = 1
   AND TRIM(REPLACE(REPLACE(N.OBSERVACOES, CHR(13), ''), CHR(10), '')) IS NOT NULL
   AND (:nfe_propria_so_analiticos = 0 OR NOT (TRIM(N.MODELO) = '55' AND N.EMITENTE = 0))
 ORDER BY O.ORDEM
