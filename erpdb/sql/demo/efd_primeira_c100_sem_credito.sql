/* The items of an incoming note booked without ICMS credit (material for use and consumption):
   no base and no tax of the ICMS in the books, the amount under "Outras", the document's CST
   kept. */
UPDATE OBRIX_NFE.ITEM_NOTA
   SET BASE_CALCULO_ICMS = 0, ALIQUOTA_ICMS = 0, VALOR_ICMS = 0, VALOR_ICMS_OUTRAS = VALOR_CONTABIL
 WHERE ID_NOTA_FISCAL = :nota
