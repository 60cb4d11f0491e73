/* Q_RegistroE500: the monthly IPI assessment period. */
SELECT 'E500' REG,
       '0' IND_APUR,
       :data_inicial DT_INI,
       :data_final DT_FIN
  FROM DUAL
