/* Q_RegistroK010: the layout of block K the assessment asks for. From 2023 (K010 in the file):
   stored 2 is the simplified layout ("0"), 0 the complete one ("1"), anything else (1 or empty)
   only the stock balances ("2"). The years before have no simplified layout
   (:k_sem_simplificado 1): BLOCO_K_COMPLETO as 0000 reads it, empty as 0, gives the complete block
   for 0 and the stock balances for any other value, as 0000 and 0210 read it. */
SELECT 'K010' REG,
       DECODE(:k_sem_simplificado,
              1, DECODE(NVL(A.BLOCO_K_COMPLETO, 0), 0, '1', '2'),
              DECODE(NVL(A.BLOCO_K_COMPLETO, 1), 2, '0', 0, '1', '2')) IND_TP_LEIAUTE
  FROM OBRIX_FIS.APURACAO_ICMS A
 WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms
