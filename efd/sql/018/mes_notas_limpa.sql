/* Empties the run's documents in the order of C100 (session-private), before mes_notas fills it. */
DELETE FROM OBRIX_FIS.TEMP_EFD_NOTA
