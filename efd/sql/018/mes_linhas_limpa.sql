/* Empties the run's month of item lines (session-private), before mes_linhas fills it. */
DELETE FROM OBRIX_FIS.TEMP_EFD_MES_ITEM
