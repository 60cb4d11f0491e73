/* Empties the run's 0015 work table (session-private). */
DELETE FROM OBRIX_NFE.TEMP_INSCRICAO_ESTADUAL_0015
