/* The run's principal assessment: the one the launch names, else the own-operations assessment
   (type "P") of the run's company that starts with the period; none without one. */
SELECT A.ID_APURACAO_ICMS
  FROM OBRIX_FIS.APURACAO_ICMS A
 WHERE A.TIPO = 'P'
   AND ((:id_apuracao_icms > 0 AND A.ID_APURACAO_ICMS = :id_apuracao_icms)
     OR (:id_apuracao_icms = 0 AND A.CODIGO_EMPRESA = :codigo_empresa AND A.DATA_INICIAL = :data_inicial))
