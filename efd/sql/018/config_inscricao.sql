/* Whether the participants' state registrations go through the registration check. */
SELECT VALIDAR_INSCRICAO_ESTADUAL FROM OBRIX.CONFIG_OBRIX
