/* Q_RegistroE250 of the first generation: the ICMS-ST to pay of the E200 line's state (:uf), when
   E210 has something to pay: its VL_ICMS_RECOL_ST (OBRIX_FIS.V_EFD_APURACAO_ST_PRIMEIRA) with the
   obligation, due date and revenue code of the state's ST assessment; MES_REF the period's month. */
SELECT 'E250' REG,
       NVL(MAX(TRIM(T.CODIGO_OBRIGACAO)), '999') COD_OR,
       V.RECOL VL_OR,
       NVL(MAX(S.DATA_VENCIMENTO_RECOLHER), :data_final) DT_VCTO,
       NVL(MAX(TRIM(S.CODIGO_RECEITA_EFD)), ' ') COD_REC,
       ' ' NUM_PROC,
       ' ' IND_PROC,
       ' ' PROC,
       ' ' TXT_COMPL,
       TO_CHAR(:data_final, 'MMYYYY') MES_REF
  FROM OBRIX_FIS.V_EFD_APURACAO_ST_PRIMEIRA V
  JOIN OBRIX_FIS.APURACAO_ICMS_ST S ON S.ID_APURACAO_ICMS = V.ID_APURACAO_ICMS AND S.UF = V.UF
  LEFT JOIN OBRIX_FIS.TABELA_OBRIGACAO_ICMS T ON T.ID_TABELA_OBRIGACAO_ICMS = S.ID_TABELA_OBRIGACAO_ICMS
 WHERE V.ID_APURACAO_ICMS = :id_apuracao_principal
   AND V.UF = :uf
   AND V.RECOL > 0
 GROUP BY V.RECOL
