/* The installment :parcela in the month :d of the CIAP credit of the asset :codigo (:icms its ICMS,
   :valor a forty-eighth of it). */
INSERT INTO OBRIX_FIS.CONTA_CORRENTE_CIAP (ID_CONTA_CORRENTE_CIAP, ID_BEM, DATA_REFERENCIA,
                                           NUMERO_PARCELA, VALOR, VALOR_ORIGINAL_CIAP, ATIVO)
SELECT (SELECT NVL(MAX(ID_CONTA_CORRENTE_CIAP), 0) + 1 FROM OBRIX_FIS.CONTA_CORRENTE_CIAP), B.ID_BEM, :d,
       :parcela, :valor, :icms, 1
  FROM OBRIX_FIS.BEM B
 WHERE B.CODIGO_BEM = :codigo
