/* Q_RegistroC110 of the first generation: the complementary information of a C100 note
   (:id_nota_fiscal) whose category takes C110: the note's text without line breaks and accents,
   cut to 247 characters, coded as 0450 lists it (the note id's last six digits). An incoming note
   has it when issued by the other party; an outgoing one when issued by the other party or when
   it replaces fiscal coupons (C114); with :nfe_propria_so_analiticos 1 (every first-generation
   row) never an NF-e of the company's own issue (C100 and C190 alone, Guia Prático 2.0.0 to 2.0.7,
   C100 "Exceção 2"). ID_NOTA_FISCAL (not written) is the note of the lines that
   follow (C113 to C115). */
SELECT 'C110' REG,
       LPAD(TO_CHAR(MOD(N.ID_NOTA_FISCAL, 1000000)), 6, '0') COD_INF,
       TRIM(SUBSTR(OBRIX.TIRA_ACENTO(REPLACE(REPLACE(N.OBSERVACOES, CHR(13), ''), CHR(10), '')), 1, 247)) TXT_COMPL,
       N.ID_NOTA_FISCAL
  FROM OBRIX_NFE.NOTA_FISCAL N
  JOIN OBRIX_FIS.V_EFD_NOTA_REGISTROS_C R ON R.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal
   AND R.EFD_REGISTROC110 = 1
   AND TRIM(REPLACE(REPLACE(N.OBSERVACOES, CHR(13), ''), CHR(10), '')) IS NOT NULL
   AND (N.EMITENTE = 1 OR (N.TIPO_DOCUMENTO = 1 AND R.EFD_REGISTROC114 = 1))
   AND (:nfe_propria_so_analiticos = 0 OR NOT (TRIM(N.MODELO) = '55' AND N.EMITENTE = 0))
