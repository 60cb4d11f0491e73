/* Q_RegistroE210: the ICMS-ST assessment of one state (:id_apuracao_icms_st) as calculated: other
   credits and debits are its adjustment lines plus the reversals; the balances are never written
   below zero. IND_MOV_ST says whether the state had ST operations in the period (the guide: "0 - Sem
   operações com ST; 1 - Com operações de ST"): 1 when the assessment has a retention, an entry, a
   return, a reversal, a deduction or an adjustment line, 0 when it holds at most a balance brought
   forward. A state of register 0015 without an ST assessment (:id_apuracao_icms_st empty) gets
   the line of a period without ST operations: IND_MOV_ST 0 and every amount zero.
   ID_APURACAO_ICMS_ST is not written: E220 and E250 follow it. */
SELECT 'E210' REG,
       CASE WHEN NVL(S.VALOR_SAIDA, 0) <> 0 OR NVL(S.VALOR_ENTRADA, 0) <> 0 OR NVL(S.VALOR_DEVOLUCAO_ICMS_ST, 0) <> 0
                 OR NVL(S.ESTORNO_CREDITO, 0) <> 0 OR NVL(S.ESTORNO_DEBITO, 0) <> 0 OR NVL(S.DEDUCAO, 0) <> 0
                 OR EXISTS (SELECT 1 FROM OBRIX_FIS.APURACAO_ICMS_ST_ITEM I
                             WHERE I.ID_APURACAO_ICMS_ST = S.ID_APURACAO_ICMS_ST AND NVL(I.VALOR, 0) <> 0)
            THEN '1' ELSE '0' END IND_MOV_ST,
       NVL(S.SALDO_CREDOR_PERIODO_ANTERIOR, 0) VL_SLD_CRED_ANT_ST,
       NVL(S.VALOR_DEVOLUCAO_ICMS_ST, 0) VL_DEVOL_ST,
       '0,00' VL_RESSARC_ST,
       (SELECT NVL(SUM(I.VALOR), 0) FROM OBRIX_FIS.APURACAO_ICMS_ST_ITEM I
                          JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
                         WHERE I.ID_APURACAO_ICMS_ST = S.ID_APURACAO_ICMS_ST
                           AND H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 0)
                       + NVL(S.ESTORNO_DEBITO, 0) VL_OUT_CRED_ST,
       '0,00' VL_AJ_CREDITOS_ST,
       NVL(S.VALOR_SAIDA, 0) VL_RETENCAO_ST,
       (SELECT NVL(SUM(I.VALOR), 0) FROM OBRIX_FIS.APURACAO_ICMS_ST_ITEM I
                          JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
                         WHERE I.ID_APURACAO_ICMS_ST = S.ID_APURACAO_ICMS_ST
                           AND H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0)
                       + NVL(S.ESTORNO_CREDITO, 0) VL_OUT_DEB_ST,
       '0,00' VL_AJ_DEBITOS_ST,
       GREATEST(NVL(S.SALDO_DEVEDOR, 0), 0) VL_SLD_DEV_ANT_ST,
       NVL(S.DEDUCAO, 0) VL_DEDUCOES_ST,
       GREATEST(NVL(S.IMPOSTO_RECOLHER, 0), 0) VL_ICMS_RECOL_ST,
       NVL(S.SALDO_CREDOR_TRANSPORTAR, 0) VL_SLD_CRED_ST_TRANSPORTAR,
       '0,00' DEB_ESP_ST,
       S.ID_APURACAO_ICMS_ST
  FROM OBRIX_FIS.APURACAO_ICMS_ST S
 WHERE S.ID_APURACAO_ICMS_ST = :id_apuracao_icms_st
UNION ALL
SELECT 'E210', '0', 0, 0, '0,00', 0, '0,00', 0, 0, '0,00', 0, 0, 0, 0, '0,00', NULL
  FROM DUAL
 WHERE :id_apuracao_icms_st IS NULL
