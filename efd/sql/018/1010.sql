/* Q_Registro1010: the obligation indicators of block 1, "S" for the records the run writes
   (exports, municipal value added, card payments, contingency documents), "N" for the rest. */
SELECT '1010' REG,
       :ind_exp IND_EXP,
       'N' IND_CCRF,
       'N' IND_COMB,
       'N' IND_USINA,
       :ind_va IND_VA,
       'N' IND_EE,
       :ind_cart IND_CART,
       :ind_form IND_FORM,
       'N' IND_AER,
       'N' IND_GIAF1,
       'N' IND_GIAF3,
       'N' IND_GIAF4,
       'N' IND_REST_RESSARC
  FROM DUAL
