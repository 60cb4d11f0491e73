/* Q_RegistroK010: the layout of block K the assessment asks for: stored 2 is the simplified
   layout ("0"), 0 the complete one ("1"), anything else (1 or empty) only the stock balances ("2"). */
SELECT 'K010' REG,
       DECODE(NVL(A.BLOCO_K_COMPLETO, 1), 2, '0', 0, '1', '2') IND_TP_LEIAUTE
  FROM OBRIX_FIS.APURACAO_ICMS A
 WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms
