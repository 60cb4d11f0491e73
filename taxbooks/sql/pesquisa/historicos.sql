SELECT H.ID_HISTORICO_ICMS "Código Histórico", H.DESCRICAO "Descrição",
       DECODE(H.TIPO, 'E', 'Dedução', 'D', 'Débito', 'Crédito') "Tipo",
       DECODE(H.ESTORNO, 1, 'Sim', 'Não') "Estorno", H.CODIGO_SUBITEM "Código SubItem",
       H.DESCRICAO_FUNDAMENTACAO_LEGAL "Fundamentação Legal"
  FROM OBRIX_FIS.HISTORICO_ICMS H
 ORDER BY H.DESCRICAO
