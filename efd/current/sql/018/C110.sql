/* Q_RegistroC110: the complementary information of one C100 document: its observations, coded
   as 0450 lists them (the note id's last six digits). ID_NOTA_FISCAL (not written) is the document
   of the lines that follow (C113 to C116). */
SELECT DISTINCT 'C110' REG,
       LPAD(TO_CHAR(MOD(D.ID_NOTA_FISCAL, 1000000)), 6, '0') COD_INF,
       SUBSTR(TRIM(D.OBSERVACOES), 1, 247) TXT_COMPL,
       D.ID_NOTA_FISCAL
  FROM OBRIX_FIS.V_EFD_DOCUMENTO_ITEM D
 WHERE D.ID_NOTA_FISCAL = :id_nota_fiscal
   AND TRIM(D.OBSERVACOES) IS NOT NULL
