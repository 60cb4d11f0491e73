/* The assessment's activity (:id_apuracao_icms): 0 industrial or equivalent, which writes the IPI
   assessment E500 to E530; 1 any other (IND_ATIV of register 0000). */
SELECT DECODE(NVL(A.ATIVIDADE_PREPONDERANTE, 0), 0, 0, 1) IND_ATIV
  FROM OBRIX_FIS.APURACAO_ICMS A
 WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms
