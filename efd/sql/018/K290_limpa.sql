/* Empties the run's joint-production work table (session-private). */
DELETE FROM OBRIX_PCP.TEMP_EFD_PRODUCAO_CONJUNTA
