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
   where E111 writes it as another credit: the balances stay the closed assessment's. DEB_ESP is
   the special debits of the E111 lines (fourth character "5") and of the notes' C197 lines (third
   and fourth characters "70": the rate differential the notes' entries collect outside the
   assessment, OBRIX_FIS.V_AJUSTE_DOCUMENTO_ICMS class "X", of the notes whose C195 carries them;
   guides 2.0.0 to 2.0.7, E110 field 15 b and c), which the closed assessment stores as its special
   debit. Always one row: a run without principal assessment writes zeros. RECOLHER (not written)
   is what E116 takes. */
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
               V.SLD_APURADO, V.DED, V.RECOLHER, V.SLD_CREDOR, V.DEB_ESP + D.DEB_ESP DEB_ESP
          FROM OBRIX_FIS.V_EFD_APURACAO_PRIMEIRA V
          JOIN (SELECT TRUNC(NVL(SUM(CASE WHEN :gado_sem_icms = 1 THEN C.VALOR_ICMS END), 0), 2) ICMS
                  FROM OBRIX_FIS.V_EFD_GADO_SEM_ICMS_PRIMEIRA C) G ON 1 = 1
          JOIN (SELECT NVL(SUM(J.VL_ICMS), 0) DEB_ESP
                  FROM OBRIX_FIS.V_AJUSTE_DOCUMENTO_ICMS J
                 WHERE J.CLASSE = 'X'
                   AND J.ID_NOTA_FISCAL IN (SELECT B.ID_NOTA_FISCAL FROM OBRIX_FIS.V_EFD_OBSERVACAO_PRIMEIRA B
                                             WHERE B.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                                               AND B.DATA_EFD >= :data_inicial AND B.DATA_EFD < TRUNC(:data_final) + 1
                                               AND B.ORDEM_OBS = 1)) D ON 1 = 1
         WHERE V.ID_APURACAO_ICMS = :id_apuracao_principal
        UNION ALL
        SELECT 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 FROM DUAL) X
