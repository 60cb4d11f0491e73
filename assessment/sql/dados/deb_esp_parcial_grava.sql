-- Stores the special debit of a partial assessment as its period's closing figures it.
UPDATE OBRIX_FIS.APURACAO_ICMS
   SET DEBITO_ESPECIAL = :DEBITO_ESPECIAL
 WHERE ID_APURACAO_ICMS = :ID_APURACAO_ICMS
