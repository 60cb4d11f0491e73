/* Q_RegistroE500: the monthly IPI assessment period. */
SELECT 'E500' REG,
       '0' IND_APUR,
       TO_CHAR(:data_inicial, 'DDMMYYYY') DT_INI,
       TO_CHAR(:data_final, 'DDMMYYYY') DT_FIN
  FROM DUAL
