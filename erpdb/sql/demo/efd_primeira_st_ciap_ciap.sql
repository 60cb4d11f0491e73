/* An installment of the CIAP credit of the asset bought through the entry note (:nf): its number
   (:parcela of 48) in the month (:d), the installment's value and the asset's ICMS. */
INSERT INTO OBRIX_FIS.CONTA_CORRENTE_CIAP (ID_CONTA_CORRENTE_CIAP, ID_BEM, DATA_REFERENCIA,
                                           NUMERO_PARCELA, VALOR, VALOR_ORIGINAL_CIAP, ATIVO)
SELECT (SELECT NVL(MAX(ID_CONTA_CORRENTE_CIAP), 0) + 1 FROM OBRIX_FIS.CONTA_CORRENTE_CIAP), B.ID_BEM, :d,
       :parcela, :valor, :icms, 1
  FROM OBRIX_FIS.BEM B
  JOIN OBRIX_MAT.ITEM_ENTRADA I ON I.SEQUENCIAL_ITEM_ENTRADA = B.SEQUENCIAL_ITEM_ENTRADA
  JOIN OBRIX_NFE.ITEM_NOTA N ON N.ID_ITEM_NOTA = I.ID_ITEM_NOTA
 WHERE N.ID_NOTA_FISCAL = :nf
