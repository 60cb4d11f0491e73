/* Q_RegistroC114 of the first generation (layout "004"): the fiscal coupons each outgoing C100 note
   replaces, when its category takes C114: the terminal's document model, its serial number and
   cash-register number, the coupon's number and date. The notes are those of the run
   (OBRIX_FIS.TEMP_EFD_NOTA: the companies' documents issued or entered in the period), in the order
   of C100 (NOTA_TIPO to NOTA_DOCUMENTO, ID_NOTA_FISCAL: the table's ORDEM, the note of its C110
   line), which the run follows in step; the lines of a note C110 does not write are passed over.
   Each note's category and coupon are read from its exit note rows, before the note itself. */
SELECT 'C114' REG,
       NVL(TRIM(M.CODIGO), ' ') COD_MOD,
       NVL(SUBSTR(T.NUMERO_SERIE, 1, 20), ' ') ECF_FAB,
       SUBSTR(T.CODIGO_PDV, 1, 3) ECF_CX,
       SUBSTR(C.NUMERO_CUPOM, 1, 6) NUM_DOC,
       C.DATA DT_DOC,
       N.TIPO_DOCUMENTO NOTA_TIPO,
       N.EMITENTE NOTA_EMITENTE,
       N.ID_ENTIDADE NOTA_ENTIDADE,
       TRIM(N.MODELO) NOTA_MODELO,
       N.SERIE NOTA_SERIE,
       N.DOCUMENTO NOTA_DOCUMENTO,
       N.ID_NOTA_FISCAL
  FROM OBRIX_FIS.TEMP_EFD_NOTA O
  JOIN OBRIX_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
  JOIN OBRIX_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = S.SEQUENCIAL_CATEGORIA_PEDIDO
  JOIN OBRIX_FIN.PDV T ON T.SEQUENCIAL_PDV = S.SEQUENCIAL_PDV
  JOIN OBRIX_PDV.CUPOM C ON C.ID_CUPOM = S.ID_CUPOM
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
  LEFT JOIN OBRIX_FIS.MODELO_DOCUMENTO_EFD M ON M.ID_MODELO_DOCUMENTO_EFD = T.ID_MODELO_DOCUMENTO_EFD
 WHERE O.TIPO_DOCUMENTO = 1
   AND CP.EFD_REGISTROC114 = 1
 ORDER BY O.ORDEM
