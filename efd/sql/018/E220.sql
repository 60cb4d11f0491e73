/* Q_RegistroE220: the adjustment lines of one ICMS-ST assessment (:id_apuracao_icms_st). COD_AJ_APUR
   is the line's own code; with the run value e220_codigo_pelo_historico ("008"; guide 2.0.15, E220
   field 02: required, eight characters) a line without an ICMS-ST code of its own (third character
   "1") takes the generic code of the ST row's state by its history (UF + "1" + "0" other debits,
   "1" credit reversals, "2" other credits, "3" debit reversals, "4" deductions + "9999"), a line of
   another history what it carries. Without the run value a line without code keeps it empty: the
   checks of "005" to "007" refuse such a run, those of "010" to "018" list the line (key 21).
   ID_APURACAO_ICMS_ST_ITEM is not written: the check names the line by it. */
SELECT 'E220' REG,
       CASE WHEN :e220_codigo_pelo_historico = 0
                 OR (LENGTH(TRIM(I.CODIGO_AJUSTE)) = 8 AND SUBSTR(TRIM(I.CODIGO_AJUSTE), 3, 1) = '1')
            THEN TRIM(I.CODIGO_AJUSTE)
            WHEN H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0 THEN S.UF || '109999'
            WHEN H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 1 THEN S.UF || '119999'
            WHEN H.TIPO = 'C' THEN S.UF || '129999'
            WHEN H.TIPO = 'D' THEN S.UF || '139999'
            WHEN H.TIPO = 'E' AND NVL(H.ESTORNO, 0) = 0 THEN S.UF || '149999'
            ELSE TRIM(I.CODIGO_AJUSTE) END COD_AJ_APUR,
       TRIM(H.DESCRICAO) DESCR_COMPL_AJ,
       NVL(I.VALOR, 0) VL_AJ_APUR,
       I.ID_APURACAO_ICMS_ST_ITEM
  FROM OBRIX_FIS.APURACAO_ICMS_ST_ITEM I
  JOIN OBRIX_FIS.APURACAO_ICMS_ST S ON S.ID_APURACAO_ICMS_ST = I.ID_APURACAO_ICMS_ST
  JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
 WHERE I.ID_APURACAO_ICMS_ST = :id_apuracao_icms_st
 ORDER BY H.ID_HISTORICO_ICMS, I.ID_APURACAO_ICMS_ST_ITEM
