/* Q_RegistroC116: the electronic tax receipt (CF-e SAT) that an outgoing C100 document issued at a
   SAT terminal refers to: the terminal's model and equipment serial, the receipt's key, number and
   date. The lines of every document of the run (OBRIX_FIS.TEMP_EFD_NOTA: the companies' documents
   issued or entered in the period) come in the order of C100 (TIPO_DOCUMENTO, DATA_EMISSAO,
   ID_NOTA_FISCAL, which the table holds: its ORDEM), which the run follows in step under C110;
   those of a document without a C110 line are passed over. */
SELECT DISTINCT 'C116' REG,
       TRIM(M.CODIGO) COD_MOD,
       SUBSTR(T.SAT_NUMERO_SERIE_EQUIPAMENTO, 1, 9) NR_SAT,
       NVL(R.CHAVE_ACESSO, ' ') CHV_CFE,
       SUBSTR(R.DOCUMENTO, 1, 6) NUM_CFE,
       TRUNC(R.DATA_EMISSAO) DT_DOC,
       O.TIPO_DOCUMENTO,
       O.DATA_EMISSAO,
       O.ID_NOTA_FISCAL
  FROM OBRIX_FIS.TEMP_EFD_NOTA O
  JOIN OBRIX_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
  JOIN OBRIX_FIN.PDV T ON T.SEQUENCIAL_PDV = S.SEQUENCIAL_PDV
  JOIN OBRIX_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = T.ID_MODELO_DOCUMENTO_EFD
  JOIN OBRIX_NFE.NOTA_FISCAL R ON R.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL_REFERENCIA
 WHERE S.ORIGEM = 'M'
   AND TRIM(M.CODIGO) = '59'
 ORDER BY O.ORDEM, COD_MOD, NR_SAT, CHV_CFE, NUM_CFE, DT_DOC
