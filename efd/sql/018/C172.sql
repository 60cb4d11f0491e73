/* Q_RegistroC172: the ISSQN of one service item line (:id_item_nota) of an outgoing document of
   model 01, which the module does not assess: zeros. A goods item has none. */
SELECT 'C172' REG, '0' VL_BC_ISSQN, '0' ALIQ_ISSQN, '0' VL_ISSQN
  FROM OBRIX_NFE.ITEM_NOTA I
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = I.ID_NOTA_FISCAL
 WHERE I.ID_ITEM_NOTA = :id_item_nota
   AND N.TIPO_DOCUMENTO = 1
   AND TRIM(N.MODELO) = '01'
   AND EXISTS (SELECT 1 FROM OBRIX_MAT.ITEM_NOTA_SERVICO S WHERE S.ID_ITEM_NOTA = I.ID_ITEM_NOTA)
