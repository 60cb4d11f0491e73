/* Q_RegistroE100: the period of the own-operations ICMS assessment. */
SELECT 'E100' REG,
       TO_CHAR(:data_inicial, 'DDMMYYYY') DT_INI,
       TO_CHAR(:data_final, 'DDMMYYYY') DT_FIN
  FROM DUAL
