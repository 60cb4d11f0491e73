/* The ICMS-ST assessment of the state :uf in the month's assessment :id. */
SELECT MIN(ID_APURACAO_ICMS_ST)
  FROM OBRIX_FIS.APURACAO_ICMS_ST
 WHERE ID_APURACAO_ICMS = :id
   AND UF = :uf
