/* The month's CIAP credit line entered by hand already (of the assessment :id, with its code,
   history and text) takes the credit of the month's documents as they are now; the other lines
   of the code are left as they are. */
UPDATE OBRIX_FIS.APURACAO_ICMS_ITEM
   SET VALOR = :valor
 WHERE ID_APURACAO_ICMS = :id
   AND CODIGO_AJUSTE = :codigo
   AND ID_HISTORICO_ICMS = :historico
   AND OBSERVACAO = :observacao
   AND ORIGEM = 'M'
   AND AUTOMATICO = 0
