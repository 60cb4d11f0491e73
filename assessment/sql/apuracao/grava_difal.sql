/*PRG#3114*/
-- The figures and the payment data of one state row of a DIFAL or FCP summary, written back.
-- IMPOSTO_RECOLHER keeps the calculation's form (positive: to pay; otherwise minus the credit
-- carried), so the summaries read the same figures afterwards.
UPDATE OBRIX_FIS.APURACAO_DIFAL
   SET TOTAL_DEBITO = :p_total_debito,
       OUTRO_DEBITO = :p_outro_debito,
       TOTAL_CREDITO = :p_total_credito,
       OUTRO_CREDITO = :p_outro_credito,
       ESTORNO_CREDITO = :p_estorno_credito,
       ESTORNO_DEBITO = :p_estorno_debito,
       SALDO_DEVEDOR = :p_saldo_devedor,
       IMPOSTO_RECOLHER = :p_imposto_recolher,
       SALDO_CREDOR_TRANSPORTAR = :p_saldo_credor_transportar,
       DEDUCAO = :p_valor_deducao,
       VALOR_DEVOLUCAO_DIFAL = :p_devolucao_difal,
       ID_TABELA_OBRIGACAO_ICMS = :P_id_tabela_obrigacao_icms,
       CODIGO_RECEITA_EFD = :P_codigo_receita_efd,
       DATA_VENCIMENTO_RECOLHER = :P_data_vencimento_recolher
 WHERE ID_APURACAO_DIFAL = :p_id_apuracao_difal
