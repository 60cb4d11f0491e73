/* Q_RegistroC116: the electronic tax receipt (CF-e SAT) that an outgoing C100 document
   (:id_nota_fiscal) issued at a SAT terminal refers to: the terminal's model and equipment serial,
   the receipt's key, number and date. */
SELECT DISTINCT 'C116' REG,
       TRIM(M.CODIGO) COD_MOD,
       SUBSTR(T.SAT_NUMERO_SERIE_EQUIPAMENTO, 1, 9) NR_SAT,
       NVL(R.CHAVE_ACESSO, ' ') CHV_CFE,
       SUBSTR(R.DOCUMENTO, 1, 6) NUM_CFE,
       TO_CHAR(R.DATA_EMISSAO, 'DDMMYYYY') DT_DOC
  FROM OBRIX_MAT.NOTA_SAIDA S
  JOIN OBRIX_FIN.PDV T ON T.SEQUENCIAL_PDV = S.SEQUENCIAL_PDV
  JOIN OBRIX_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = T.ID_MODELO_DOCUMENTO_EFD
  JOIN OBRIX_NFE.NOTA_FISCAL R ON R.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL_REFERENCIA
 WHERE S.ID_NOTA_FISCAL = :id_nota_fiscal
   AND S.ORIGEM = 'M'
   AND TRIM(M.CODIGO) = '59'
