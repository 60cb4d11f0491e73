/* Q_RegistroE110 of the first generation: the principal assessment of the run
   (:id_apuracao_principal) as OBRIX_FIS.V_EFD_APURACAO_PRIMEIRA gives it: the debits and credits by
   documents and the credit brought forward as the closed assessment stored them, the adjustments as
   the lines E111 writes, by the fourth character of their code (0 other debits, 1 credit reversals,
   2 other credits, 3 debit reversals, 4 deductions, 5 special debits), the reversals and deductions
   the assessment stored without a line among them, and the balances by the guide's formulas of
   E110 (fields 11, 13 and 14). A partial assessment of the period is never added. With
   :gado_sem_icms 1 (layout "004") the ICMS of the cattle case, which the assessment credited by
   documents and C190 leaves out (OBRIX_FIS.V_EFD_GADO_SEM_ICMS_PRIMEIRA), leaves VL_TOT_CREDITOS,
   the sum of the entries' C190 VL_ICMS (Guia Prático 2.0.7, E110 field 06), for VL_TOT_AJ_CREDITOS,
   where E111 writes it as another credit: the balances stay the closed assessment's. Always one
   row: a run without principal assessment writes zeros. RECOLHER (not written) is what E116
   takes. */
SELECT 'E110' REG,
       SUM(X.DEB) VL_TOT_DEBITOS,
       0 VL_AJ_DEBITOS,
       SUM(X.AJ_DEB) VL_TOT_AJ_DEBITOS,
       SUM(X.EST_CRED) VL_ESTORNOS_CRED,
       SUM(X.CRED) VL_TOT_CREDITOS,
       0 VL_AJ_CREDITOS,
       SUM(X.AJ_CRED) VL_TOT_AJ_CREDITOS,
       SUM(X.EST_DEB) VL_ESTORNOS_DEB,
       SUM(X.SLD_ANT) VL_SLD_CREDOR_ANT,
       SUM(X.SLD_APURADO) VL_SLD_APURADO,
       SUM(X.DED) VL_TOT_DED,
       SUM(X.RECOLHER) VL_ICMS_RECOLHER,
       SUM(X.SLD_CREDOR) VL_SLD_CREDOR_TRANSPORTAR,
       SUM(X.DEB_ESP) DEB_ESP
  FROM (SELECT V.DEB, V.AJ_DEB, V.EST_CRED, V.CRED - G.ICMS CRED, V.AJ_CRED + G.ICMS AJ_CRED, V.EST_DEB, V.SLD_ANT,
               V.SLD_APURADO, V.DED, V.RECOLHER, V.SLD_CREDOR, V.DEB_ESP
          FROM OBRIX_FIS.V_EFD_APURACAO_PRIMEIRA V
          JOIN (SELECT TRUNC(NVL(SUM(CASE WHEN :gado_sem_icms = 1 THEN C.VALOR_ICMS END), 0), 2) ICMS
                  FROM OBRIX_FIS.V_EFD_GADO_SEM_ICMS_PRIMEIRA C) G ON 1 = 1
         WHERE V.ID_APURACAO_ICMS = :id_apuracao_principal
        UNION ALL
        SELECT 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 FROM DUAL) X
