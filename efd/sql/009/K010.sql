/* The block K of the layouts before K010 (Guia Prático 2.0.17): one model, with the production
   (K230, K250) and what it consumed (K235, K255), read as the complete layout ("1"). */
SELECT 'K010' REG,
       '1' IND_TP_LEIAUTE
  FROM DUAL
