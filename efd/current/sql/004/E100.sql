/* Q_RegistroE100 of the first generation: the period of the ICMS assessment. */
SELECT 'E100' REG,
       TO_CHAR(:data_inicial, 'DDMMYYYY') DT_INI,
       TO_CHAR(:data_final, 'DDMMYYYY') DT_FIN
  FROM DUAL
