/* The ICMS-ST assessment of a state of the substitute's registration in a month without
   operations of it: every amount zero. */
INSERT INTO OBRIX_FIS.APURACAO_ICMS_ST (ID_APURACAO_ICMS_ST, ID_APURACAO_ICMS, UF)
VALUES (:st, :id, :uf)
