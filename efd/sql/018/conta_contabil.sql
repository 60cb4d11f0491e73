/* The description and the account code of the inventory's accounting account. */
SELECT C.DESCRICAO, C.CLASSIFICACAO CONTA
  FROM OBRIX_FIS.CONTA_CONTABIL C
 WHERE C.CODIGO_CONTA_CONTABIL = :codigo
