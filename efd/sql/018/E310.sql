/* Q_RegistroE310: the DIFAL (origin "D") and poverty-fund (origin "F") assessments of one state
   (:id_apuracao_icms, :uf) in one row; with :id_apuracao_icms 0 the row of a state without
   movement (IND_MOV_FCP_DIFAL 0, every amount zero). The credits by entries (VL_TOT_CREDITOS_DIFAL,
   VL_TOT_CRED_FCP) are the returns of the state's DIFAL and FCP sales (VALOR_DEVOLUCAO_DIFAL of
   each origin's row) beside any other entry credit (Guia Prático 2.0.20 to 3.1.8, E310 fields 06
   and 16: the C101 lines of the entries, VL_ICMS_UF_REM and VL_FCP_UF_DEST of a return from that
   state), so that each balance is its debits less its credits (fields 08 and 18). Balances are
   never written below zero. */
SELECT 'E310' REG, X.IND_MOV_FCP_DIFAL,
       X.D_SLD_ANT VL_SLD_CRED_ANT_DIFAL,
       X.D_TOT_DEB VL_TOT_DEBITOS_DIFAL,
       X.D_OUT_DEB VL_OUT_DEB_DIFAL,
       X.D_TOT_CRED VL_TOT_CREDITOS_DIFAL,
       X.D_OUT_CRED VL_OUT_CRED_DIFAL,
       X.D_SLD_DEV VL_SLD_DEV_ANT_DIFAL,
       X.D_DEDUCOES VL_DEDUCOES_DIFAL,
       X.D_RECOL VL_RECOL_DIFAL,
       X.D_SLD_CRED VL_SLD_CRED_TRANSPORTAR_DIFAL,
       '0,00' DEB_ESP_DIFAL,
       X.F_SLD_ANT VL_SLD_CRED_ANT_FCP,
       X.F_TOT_DEB VL_TOT_DEB_FCP,
       X.F_OUT_DEB VL_OUT_DEB_FCP,
       X.F_TOT_CRED VL_TOT_CRED_FCP,
       X.F_OUT_CRED VL_OUT_CRED_FCP,
       X.F_SLD_DEV VL_SLD_DEV_ANT_FCP,
       X.F_DEDUCOES VL_DEDUCOES_FCP,
       X.F_RECOL VL_RECOL_FCP,
       X.F_SLD_CRED VL_SLD_CRED_TRANSPORTAR_FCP,
       '0,00' DEB_ESP_FCP,
       X.UF
  FROM (SELECT '1' IND_MOV_FCP_DIFAL, D.UF,
               SUM(CASE WHEN D.ORIGEM = 'D' THEN NVL(D.SALDO_CREDOR_PERIODO_ANTERIOR, 0) ELSE 0 END) D_SLD_ANT,
               SUM(NVL(D.VALOR_SAIDA_DIFAL, 0)) D_TOT_DEB,
               SUM(CASE WHEN D.ORIGEM = 'D' THEN
                     (SELECT NVL(SUM(I.VALOR), 0) FROM OBRIX_FIS.APURACAO_DIFAL_ITEM I
                        JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
                       WHERE I.ID_APURACAO_DIFAL = D.ID_APURACAO_DIFAL AND H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0)
                     + NVL(D.ESTORNO_CREDITO, 0) ELSE 0 END) D_OUT_DEB,
               SUM(CASE WHEN D.ORIGEM = 'D' THEN NVL(D.VALOR_ENTRADA_DIFAL, 0) + NVL(D.VALOR_DEVOLUCAO_DIFAL, 0)
                        ELSE 0 END) D_TOT_CRED,
               SUM(CASE WHEN D.ORIGEM = 'D' THEN
                     (SELECT NVL(SUM(I.VALOR), 0) FROM OBRIX_FIS.APURACAO_DIFAL_ITEM I
                        JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
                       WHERE I.ID_APURACAO_DIFAL = D.ID_APURACAO_DIFAL AND H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 0)
                     + NVL(D.ESTORNO_DEBITO, 0) ELSE 0 END) D_OUT_CRED,
               SUM(CASE WHEN D.ORIGEM = 'D' THEN GREATEST(NVL(D.SALDO_DEVEDOR, 0), 0) ELSE 0 END) D_SLD_DEV,
               SUM(CASE WHEN D.ORIGEM = 'D' THEN NVL(D.DEDUCAO, 0) ELSE 0 END) D_DEDUCOES,
               SUM(CASE WHEN D.ORIGEM = 'D' THEN GREATEST(NVL(D.IMPOSTO_RECOLHER, 0), 0) ELSE 0 END) D_RECOL,
               SUM(CASE WHEN D.ORIGEM = 'D' THEN NVL(D.SALDO_CREDOR_TRANSPORTAR, 0) ELSE 0 END) D_SLD_CRED,
               SUM(CASE WHEN D.ORIGEM = 'F' THEN NVL(D.SALDO_CREDOR_PERIODO_ANTERIOR, 0) ELSE 0 END) F_SLD_ANT,
               SUM(NVL(D.VALOR_SAIDA_FCP, 0)) F_TOT_DEB,
               SUM(CASE WHEN D.ORIGEM = 'F' THEN
                     (SELECT NVL(SUM(I.VALOR), 0) FROM OBRIX_FIS.APURACAO_DIFAL_ITEM I
                        JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
                       WHERE I.ID_APURACAO_DIFAL = D.ID_APURACAO_DIFAL AND H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0)
                     + NVL(D.ESTORNO_CREDITO, 0) ELSE 0 END) F_OUT_DEB,
               SUM(CASE WHEN D.ORIGEM = 'F' THEN NVL(D.VALOR_ENTRADA_FCP, 0) + NVL(D.VALOR_DEVOLUCAO_DIFAL, 0)
                        ELSE 0 END) F_TOT_CRED,
               SUM(CASE WHEN D.ORIGEM = 'F' THEN
                     (SELECT NVL(SUM(I.VALOR), 0) FROM OBRIX_FIS.APURACAO_DIFAL_ITEM I
                        JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
                       WHERE I.ID_APURACAO_DIFAL = D.ID_APURACAO_DIFAL AND H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 0)
                     + NVL(D.ESTORNO_DEBITO, 0) ELSE 0 END) F_OUT_CRED,
               SUM(CASE WHEN D.ORIGEM = 'F' THEN GREATEST(NVL(D.SALDO_DEVEDOR, 0), 0) ELSE 0 END) F_SLD_DEV,
               SUM(CASE WHEN D.ORIGEM = 'F' THEN NVL(D.DEDUCAO, 0) ELSE 0 END) F_DEDUCOES,
               SUM(CASE WHEN D.ORIGEM = 'F' THEN GREATEST(NVL(D.IMPOSTO_RECOLHER, 0), 0) ELSE 0 END) F_RECOL,
               SUM(CASE WHEN D.ORIGEM = 'F' THEN NVL(D.SALDO_CREDOR_TRANSPORTAR, 0) ELSE 0 END) F_SLD_CRED
          FROM OBRIX_FIS.APURACAO_DIFAL D
         WHERE D.ID_APURACAO_ICMS = :id_apuracao_icms
           AND D.UF = :uf
         GROUP BY D.UF
        UNION ALL
        SELECT '0', :uf, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
          FROM DUAL
         WHERE NVL(:id_apuracao_icms, 0) = 0) X
