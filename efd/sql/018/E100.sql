/* Q_RegistroE100: the period of the own-operations ICMS assessment. */
SELECT 'E100' REG,
       :data_inicial DT_INI,
       :data_final DT_FIN
  FROM DUAL
