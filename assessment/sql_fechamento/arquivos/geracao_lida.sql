/*PRG#3014*/
-- What a generator may have written into the row itself: the inventory account of the EFD and
-- the DIEF stamps.
SELECT CODIGO_CONTA_CONTABIL, USUARIO_GERACAO_DIEF, DATA_GERACAO_DIEF
  FROM OBRIX_FIS.APURACAO_ICMS
 WHERE ID_APURACAO_ICMS = :ID_APURACAO_ICMS
