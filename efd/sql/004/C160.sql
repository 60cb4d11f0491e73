/* Q_RegistroC160 of the first generation: the carriage of an outgoing C100 note of model 01 or 04
   (:id_nota_fiscal) whose category takes C160: the carrier (as 0150 lists it; blank when the
   company carries the goods itself), the vehicle's plate and state, the volumes and the weights.
   At most one line. */
SELECT 'C160' REG,
       NVL(TO_CHAR(S.ID_TRANSPORTADORA), ' ') COD_PART,
       NVL(TRIM(S.PLACA), ' ') VEIC_ID,
       TO_CHAR(NVL(S.QUANTIDADE_VOLUMES, 0)) QTD_VOL,
       REPLACE(TO_CHAR(TRUNC(NVL(S.PESO_BRUTO, 0), 2), 'FM9999999999999990.00'), '.', ',') PESO_BRT,
       REPLACE(TO_CHAR(TRUNC(NVL(S.PESO_LIQUIDO, 0), 2), 'FM9999999999999990.00'), '.', ',') PESO_LIQ,
       NVL(TRIM(S.UF_PLACA), ' ') UF_ID
  FROM OBRIX_FIS.V_EFD_NOTA_REGISTROS_C R
  JOIN OBRIX_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA
 WHERE R.ID_NOTA_FISCAL = :id_nota_fiscal
   AND R.TIPO_DOCUMENTO = 1
   AND R.MODELO IN ('01', '04')
   AND R.EFD_REGISTROC160 = 1
