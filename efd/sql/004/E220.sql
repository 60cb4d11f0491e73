/* Q_RegistroE220 of the first generation: the adjustment lines of the ST assessment of the E200
   line's state (:uf) of the principal assessment (:id_apuracao_principal), each once, with their
   ICMS-ST code (OBRIX_FIS.V_EFD_AJUSTE_ST_PRIMEIRA: third character "1"); E210 sums the same lines
   by the code's fourth character. */
SELECT 'E220' REG,
       L.COD_AJ_APUR,
       NVL(SUBSTR(OBRIX.RETIRA_ESPACOS(L.DESCRICAO), 1, 255), ' ') DESCR_COMPL_AJ,
       L.VALOR VL_AJ_APUR
  FROM OBRIX_FIS.V_EFD_AJUSTE_ST_PRIMEIRA L
 WHERE L.ID_APURACAO_ICMS = :id_apuracao_principal
   AND L.UF = :uf
 ORDER BY L.ID_APURACAO_ICMS_ST_ITEM
