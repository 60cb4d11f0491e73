/* Q_RegistroC172 of the first generation: the ISSQN of each item line of an outgoing note of model
   01 whose category takes C172, which the module does not assess: zeros. At most one line an item.
   The notes are those of the run (OBRIX_FIS.TEMP_EFD_NOTA: the companies' documents issued or
   entered in the period), the items in the order of C170 (the note's order NOTA_TIPO to
   NOTA_DOCUMENTO, ID_NOTA_FISCAL, then NUMERO_ITEM, ID_ITEM_NOTA), which the run follows in step;
   the line of an item C170 does not write is passed over. */
SELECT 'C172' REG, '0,00' VL_BC_ISSQN, '0,00' ALIQ_ISSQN, '0,00' VL_ISSQN,
       N.TIPO_DOCUMENTO NOTA_TIPO,
       N.EMITENTE NOTA_EMITENTE,
       N.ID_ENTIDADE NOTA_ENTIDADE,
       TRIM(N.MODELO) NOTA_MODELO,
       N.SERIE NOTA_SERIE,
       N.DOCUMENTO NOTA_DOCUMENTO,
       N.ID_NOTA_FISCAL,
       I.NUMERO_ITEM,
       I.ID_ITEM_NOTA
  FROM OBRIX_FIS.TEMP_EFD_NOTA O
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
  JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  JOIN OBRIX_FIS.V_EFD_NOTA_REGISTROS_C R ON R.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL
 WHERE R.TIPO_DOCUMENTO = 1
   AND R.MODELO = '01'
   AND R.EFD_REGISTROC172 = 1
 ORDER BY O.ORDEM, I.NUMERO_ITEM, I.ID_ITEM_NOTA
