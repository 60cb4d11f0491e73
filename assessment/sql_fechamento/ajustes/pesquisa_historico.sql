/* The lookup list of the ICMS histories a presumed or granted credit may name. */
SELECT ID_HISTORICO_ICMS "Código Histórico", DESCRICAO "Descrição", CODIGO_SUBITEM "Código SubItem",
       DECODE(TIPO, 'E', 'Dedução', 'D', 'Débito', 'Crédito') "Tipo", DECODE(ESTORNO, 1, 'Sim', 'Não') "Estorno",
       DESCRICAO_FUNDAMENTACAO_LEGAL "Fundamentação Legal"
  FROM OBRIX_FIS.HISTORICO_ICMS
