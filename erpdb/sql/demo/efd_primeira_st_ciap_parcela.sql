/* The installment (:parcela) in the month (:d) of the CIAP credit of the asset :codigo, of the
   value of its first installment. */
INSERT INTO OBRIX_FIS.CONTA_CORRENTE_CIAP (ID_CONTA_CORRENTE_CIAP, ID_BEM, DATA_REFERENCIA,
                                           NUMERO_PARCELA, VALOR, VALOR_ORIGINAL_CIAP, ATIVO)
SELECT (SELECT NVL(MAX(ID_CONTA_CORRENTE_CIAP), 0) + 1 FROM OBRIX_FIS.CONTA_CORRENTE_CIAP), C.ID_BEM, :d,
       :parcela, C.VALOR, C.VALOR_ORIGINAL_CIAP, 1
  FROM OBRIX_FIS.CONTA_CORRENTE_CIAP C
  JOIN OBRIX_FIS.BEM B ON B.ID_BEM = C.ID_BEM
 WHERE B.CODIGO_BEM = :codigo
   AND C.NUMERO_PARCELA = 1
