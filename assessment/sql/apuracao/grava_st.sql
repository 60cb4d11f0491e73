/*PRG#3113*/
-- The figures of one state of an ICMS ST summary, written back into its row.
UPDATE OBRIX_FIS.APURACAO_ICMS_ST
   SET TOTAL_DEBITO = :p_total_debito,
       OUTRO_DEBITO = :p_outro_debito,
       TOTAL_CREDITO = :p_total_credito,
       OUTRO_CREDITO = :p_outro_credito,
       ESTORNO_CREDITO = :p_estorno_credito,
       ESTORNO_DEBITO = :p_estorno_debito,
       SALDO_DEVEDOR = :p_saldo_devedor,
       IMPOSTO_RECOLHER = :p_imposto_recolher,
       SALDO_CREDOR_TRANSPORTAR = :p_saldo_credor_transportar,
       DEDUCAO = :p_valor_deducao
 WHERE ID_APURACAO_ICMS_ST = :p_id_Apuracao_Icms_St
