/* Empties the run's 0150 work table (session-private). */
DELETE FROM OBRIX_NFE.TEMP_INSCRICAO_ESTADUAL_0150
