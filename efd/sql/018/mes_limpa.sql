/* Empties the run's month of document item lines (session-private), before mes_itens fills it. */
DELETE FROM OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM
