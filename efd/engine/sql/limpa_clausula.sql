/* Empties one key list of the run (session-private). */
DELETE FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave
