/* Layout "002" writes the participants' registrations as the documents carry them: no check. */
SELECT 0 VALIDAR_INSCRICAO_ESTADUAL FROM DUAL
