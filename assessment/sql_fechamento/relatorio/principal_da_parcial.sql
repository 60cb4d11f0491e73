-- The principal assessment of a partial one (no row: the assessment is a principal).
SELECT R.ID_APURACAO_ICMS_PRINCIPAL
  FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R
 WHERE R.ID_APURACAO_ICMS_PARCIAL = :ID_APURACAO
