/* Q_RegistroC114: the fiscal-printer receipt that an outgoing C100 document (:id_nota_fiscal)
   issued at a terminal refers to: the terminal's model, which must be one of a fiscal printer's
   receipts (02, 2D, 2E: an NFC-e or SAT terminal refers to its documents in C113 and C116), its
   serial number and cash-register number, the receipt's number and date. */
SELECT DISTINCT 'C114' REG,
       TRIM(M.CODIGO) COD_MOD,
       SUBSTR(T.NUMERO_SERIE, 1, 21) ECF_FAB,
       SUBSTR(T.CODIGO_PDV, 1, 3) ECF_CX,
       SUBSTR(C.NUMERO_CUPOM, 1, 6) NUM_DOC,
       TO_CHAR(C.DATA, 'DDMMYYYY') DT_DOC
  FROM OBRIX_MAT.NOTA_SAIDA S
  JOIN OBRIX_FIN.PDV T ON T.SEQUENCIAL_PDV = S.SEQUENCIAL_PDV
  JOIN OBRIX_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = T.ID_MODELO_DOCUMENTO_EFD
  JOIN OBRIX_PDV.CUPOM C ON C.ID_CUPOM = S.ID_CUPOM
 WHERE S.ID_NOTA_FISCAL = :id_nota_fiscal
   AND TRIM(M.CODIGO) IN ('02', '2D', '2E')
