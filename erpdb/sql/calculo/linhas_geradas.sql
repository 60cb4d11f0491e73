/* The lines an earlier calculation generated for one origin of an assessment (copies of a
   partial's lines are not among them). */
SELECT ID_APURACAO_ICMS_ITEM, ID_HISTORICO_ICMS, NVL(CODIGO_AJUSTE, ' '), NVL(TIPO_AJUSTE, ' ')
  FROM OBRIX_FIS.APURACAO_ICMS_ITEM
 WHERE ID_APURACAO_ICMS = :id AND NVL(AUTOMATICO, 0) = 1 AND NVL(ORIGEM, 'M') = :origem
   AND ID_APURACAO_ICMS_ITEM_PARCIAL IS NULL
