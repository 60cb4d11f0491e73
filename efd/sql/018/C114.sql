/* Q_RegistroC114: the fiscal-printer receipt that an outgoing C100 document issued at a terminal
   refers to: the terminal's model, which must be one of a fiscal printer's receipts (02, 2D, 2E: an
   NFC-e or SAT terminal refers to its documents in C113 and C116), its serial number and
   cash-register number, the receipt's number and date. The lines of every document of the run
   (OBRIX_FIS.TEMP_EFD_NOTA: the companies' documents issued or entered in the period) come in the
   order of C100 (TIPO_DOCUMENTO, DATA_EMISSAO, ID_NOTA_FISCAL, which the table holds: its ORDEM),
   which the run follows in step under C110; those of a document without a C110 line are passed
   over. */
SELECT DISTINCT 'C114' REG,
       TRIM(M.CODIGO) COD_MOD,
       SUBSTR(T.NUMERO_SERIE, 1, 21) ECF_FAB,
       SUBSTR(T.CODIGO_PDV, 1, 3) ECF_CX,
       SUBSTR(C.NUMERO_CUPOM, 1, 6) NUM_DOC,
       TRUNC(C.DATA) DT_DOC,
       O.TIPO_DOCUMENTO,
       O.DATA_EMISSAO,
       O.ID_NOTA_FISCAL
  FROM OBRIX_FIS.TEMP_EFD_NOTA O
  JOIN OBRIX_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
  JOIN OBRIX_FIN.PDV T ON T.SEQUENCIAL_PDV = S.SEQUENCIAL_PDV
  JOIN OBRIX_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = T.ID_MODELO_DOCUMENTO_EFD
  JOIN OBRIX_PDV.CUPOM C ON C.ID_CUPOM = S.ID_CUPOM
 WHERE TRIM(M.CODIGO) IN ('02', '2D', '2E')
 ORDER BY O.ORDEM, COD_MOD, ECF_FAB, ECF_CX, NUM_DOC, DT_DOC
