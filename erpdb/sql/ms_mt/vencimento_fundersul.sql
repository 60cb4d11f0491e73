-- The FUNDERSUL due date the user gives at closing: the 10th of the following month.
UPDATE OBRIX_FIS.APURACAO_ICMS_ITEM
   SET DATA_VENCIMENTO = ADD_MONTHS(TRUNC(:ini), 1) + 9
 WHERE ID_APURACAO_ICMS = :id
   AND ORIGEM = 'U'
