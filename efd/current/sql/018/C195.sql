/* Q_RegistroC195: the book observations of one C100 document, coded as 0460 lists them (the
   observation id's last six digits); none for a cancelled, denied or unused document or an NFC-e. */
SELECT 'C195' REG,
       LPAD(TO_CHAR(MOD(O.ID_OBSERVACAO_LIVRO, 1000000)), 6, '0') COD_OBS,
       SUBSTR(TRIM(O.DESCRICAO), 1, 247) TXT_COMPL
  FROM OBRIX_FIS.OBSERVACAO_LIVRO O
 WHERE O.ID_NOTA_FISCAL = :id_nota_fiscal
   AND TRIM(O.DESCRICAO) IS NOT NULL
   AND EXISTS (SELECT 1 FROM OBRIX_FIS.V_EFD_DOCUMENTO_ITEM D WHERE D.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL)
 ORDER BY O.ID_OBSERVACAO_LIVRO
