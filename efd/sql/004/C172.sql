/* Q_RegistroC172 of the first generation: the ISSQN of an item line (:id_item_nota) of an
   outgoing note of model 01 whose category takes C172, which the module does not assess: zeros.
   At most one line. */
SELECT 'C172' REG, '0,00' VL_BC_ISSQN, '0,00' ALIQ_ISSQN, '0,00' VL_ISSQN
  FROM OBRIX_NFE.ITEM_NOTA I
  JOIN OBRIX_FIS.V_EFD_NOTA_REGISTROS_C R ON R.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL
 WHERE I.ID_ITEM_NOTA = :id_item_nota
   AND R.TIPO_DOCUMENTO = 1
   AND R.MODELO = '01'
   AND R.EFD_REGISTROC172 = 1
