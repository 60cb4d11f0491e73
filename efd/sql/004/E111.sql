/* Q_RegistroE111 of the first generation: the adjustment lines of the principal assessment
   (:id_apuracao_principal) with an own-operations adjustment code (eight characters, the third
   "0"), each once; E110 sums the same lines. */
SELECT 'E111' REG,
       TRIM(I.CODIGO_AJUSTE) COD_AJ_APUR,
       NVL(SUBSTR(OBRIX.RETIRA_ESPACOS(NVL(TRIM(I.OBSERVACAO), H.DESCRICAO)), 1, 255), ' ') DESCR_COMPL_AJ,
       REPLACE(TO_CHAR(TRUNC(NVL(I.VALOR, 0), 2), 'FM9999999999999990.00'), '.', ',') VL_AJ_APUR
  FROM OBRIX_FIS.APURACAO_ICMS_ITEM I
  JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
 WHERE I.ID_APURACAO_ICMS = :id_apuracao_principal
   AND SUBSTR(TRIM(I.CODIGO_AJUSTE), 3, 1) = '0'
   AND LENGTH(TRIM(I.CODIGO_AJUSTE)) = 8
   AND NVL(I.VALOR, 0) <> 0
   AND NVL(H.EFD_GIA, 0) = 1
 ORDER BY I.ID_APURACAO_ICMS_ITEM
