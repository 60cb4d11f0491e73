/* Another user's save of another company's period while the run reads: the period row written
   again as it stands, in a transaction of its own. */
UPDATE OBRIX_FIS.APURACAO_ICMS
   SET MES = MES
 WHERE ID_APURACAO_ICMS = :id
