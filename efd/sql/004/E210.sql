/* Q_RegistroE210 of the first generation: the ICMS-ST assessment of the E200 line's state (:uf) of
   the principal assessment (:id_apuracao_principal), as OBRIX_FIS.V_EFD_APURACAO_ST_PRIMEIRA sums
   it (should the state have more than one row, they add up), plus a row of zeros: always one line,
   so a state without assessment gets the line of a period without ST operations. Retention,
   returns and the balance brought forward as the assessment stored them; other credits and debits
   and the deductions from the lines E220 writes. IND_MOV_ST "1" when the state had ST operations
   (retention, returns or adjustment lines), else "0". UF (not written) keys E220 and E250. */
SELECT 'E210' REG,
       CASE WHEN SUM(X.RET) <> 0 OR SUM(X.DEVOL) <> 0 OR SUM(X.LINHAS) > 0 THEN '1' ELSE '0' END IND_MOV_ST,
       SUM(X.SLD_ANT) VL_SLD_CRED_ANT_ST,
       SUM(X.DEVOL) VL_DEVOL_ST,
       '0,00' VL_RESSARC_ST,
       SUM(X.OUT_CRED) VL_OUT_CRED_ST,
       '0,00' VL_AJ_CREDITOS_ST,
       SUM(X.RET) VL_RETENCAO_ST,
       SUM(X.OUT_DEB) VL_OUT_DEB_ST,
       '0,00' VL_AJ_DEBITOS_ST,
       SUM(X.SLD_DEV) VL_SLD_DEV_ANT_ST,
       SUM(X.DED) VL_DEDUCOES_ST,
       SUM(X.RECOL) VL_ICMS_RECOL_ST,
       SUM(X.SLD_CRED) VL_SLD_CRED_ST_TRANSPORTAR,
       '0,00' DEB_ESP_ST,
       :uf UF
  FROM (SELECT V.RET, V.DEVOL, V.SLD_ANT, V.OUT_CRED, V.OUT_DEB, V.DED, V.LINHAS, V.SLD_DEV, V.RECOL, V.SLD_CRED
          FROM OBRIX_FIS.V_EFD_APURACAO_ST_PRIMEIRA V
         WHERE V.ID_APURACAO_ICMS = :id_apuracao_principal
           AND V.UF = :uf
        UNION ALL
        SELECT 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 FROM DUAL) X
