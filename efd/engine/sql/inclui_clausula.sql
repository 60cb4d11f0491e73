/* Adds one row to a key list of the run: IncluirClausulaIN (chave, caracter, numero). */
INSERT INTO OBRIX.CLAUSULA_IN (CHAVE, CARACTER, NUMERO) VALUES (:chave, :caracter, :numero)
