/* Q_RegistroK290: the joint-production documents of the period from the run's work table, one
   line per document (and its dates when grouped per day or order). By month a document spans
   its orders' earliest start and latest end, without an end while one of them is open. Only a
   document that produced something is written (each K290 has its K291 lines). CHAVE_K290 (which
   rows are its own), DT_INICIO and DT_FINAL (the range of its consumption, within the period)
   are not written. */
SELECT 'K290' REG,
       MIN(X.INICIO) DT_INI_OP,
       CASE WHEN COUNT(X.FIM) = COUNT(*) THEN MAX(X.FIM) END DT_FIN_OP,
       X.COD_DOC_OP,
       X.CHAVE_K290,
       GREATEST(MIN(X.INICIO), :data_inicial) DT_INICIO,
       CASE WHEN COUNT(X.FIM) < COUNT(*) THEN :data_final ELSE MAX(X.FIM) END DT_FINAL
  FROM OBRIX_PCP.TEMP_EFD_PRODUCAO_CONJUNTA X
 GROUP BY X.CHAVE_K290, X.COD_DOC_OP
HAVING ROUND(SUM(X.QUANTIDADE), 6) > 0
 ORDER BY X.COD_DOC_OP, MIN(X.INICIO), X.CHAVE_K290
