/* DIEF subtypes 18 to 20 and the lists of the tab "Apuração do ICMS": the DIEF figures of the
   assessment. */
SELECT V.*
  FROM OBRIX_FIS.V_APURACAO_DIEF V
 WHERE V.ID_APURACAO_ICMS = :ID_APURACAO_ICMS
