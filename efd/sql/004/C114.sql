/* Q_RegistroC114 of the first generation (layout "004"): the fiscal coupons an outgoing C100 note
   (:id_nota_fiscal, the note of its C110 line) replaces, when its category takes C114: the
   terminal's document model, its serial number and cash-register number, the coupon's number and
   date. */
SELECT 'C114' REG,
       NVL(TRIM(M.CODIGO), ' ') COD_MOD,
       NVL(SUBSTR(T.NUMERO_SERIE, 1, 20), ' ') ECF_FAB,
       SUBSTR(T.CODIGO_PDV, 1, 3) ECF_CX,
       SUBSTR(C.NUMERO_CUPOM, 1, 6) NUM_DOC,
       TO_CHAR(C.DATA, 'DDMMYYYY') DT_DOC
  FROM OBRIX_FIS.V_EFD_NOTA_REGISTROS_C R
  JOIN OBRIX_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA
  JOIN OBRIX_FIN.PDV T ON T.SEQUENCIAL_PDV = S.SEQUENCIAL_PDV
  JOIN OBRIX_PDV.CUPOM C ON C.ID_CUPOM = S.ID_CUPOM
  LEFT JOIN OBRIX_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = T.ID_MODELO_DOCUMENTO_EFD
 WHERE R.ID_NOTA_FISCAL = :id_nota_fiscal
   AND R.TIPO_DOCUMENTO = 1
   AND R.EFD_REGISTROC114 = 1
