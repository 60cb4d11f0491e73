/* Q_RegistroE530 of the first generation: the adjustment lines of the principal assessment's IPI
   assessment (:id_apuracao_principal), debits (IND_AJ 0: other debits and the reversals of
   credits) before credits (IND_AJ 1: other credits and the reversals of debits); E520 sums the
   same lines. */
SELECT 'E530' REG,
       L.IND_AJ,
       L.VALOR VL_AJ,
       NVL(L.COD_AJ, ' ') COD_AJ,
       '9' IND_DOC,
       ' ' NUM_DOC,
       NVL(SUBSTR(TRIM(OBRIX.TIRA_ACENTO(REPLACE(REPLACE(L.DESCRICAO, CHR(13), ''), CHR(10), ''))), 1, 250), ' ') DESCR_AJ
  FROM OBRIX_FIS.V_EFD_AJUSTE_IPI_PRIMEIRA L
 WHERE L.ID_APURACAO_IPI = :id_apuracao_principal
 ORDER BY L.IND_AJ, L.ID_APURACAO_IPI_ITEM
