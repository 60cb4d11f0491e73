/* Q_RegistroG140: the item of the incoming document (:id_nota_fiscal, :id_item_nota) of the asset,
   written as register 0200 lists it, with the value of its G125 movement (the text G125 wrote, so
   cast to a text: the parent's column is typed only by its value). */
SELECT 'G140' REG,
       TO_CHAR(ROW_NUMBER() OVER (ORDER BY I.ID_ITEM_NOTA)) NUM_ITEM,
       NVL(I.CODIGO_PRODUTO, 'M' || TO_CHAR(I.CODIGO_MATERIAL)) COD_ITEM,
       REPLACE(TO_CHAR(TRUNC(NVL(I.QUANTIDADE, 0), 3), 'FM9999999999999990.00000'), '.', ',') QTDE,
       TRIM(I.UNIDADE_MEDIDA) UNID,
       CAST(:vl_op AS VARCHAR2(20)) VL_ICMS_OP_APLICADO,
       '0,00' VL_ICMS_ST_APLICADO,
       '0,00' VL_ICMS_FRT_APLICADO,
       '0,00' VL_ICMS_DIF_APLICADO
  FROM OBRIX_NFE.ITEM_NOTA I
 WHERE I.ID_NOTA_FISCAL = :id_nota_fiscal
   AND I.ID_ITEM_NOTA = :id_item_nota
