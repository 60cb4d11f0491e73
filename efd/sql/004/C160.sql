/* Q_RegistroC160 of the first generation: the carriage of each outgoing C100 note of model 01 or 04
   whose category takes C160: the carrier (as 0150 lists it; blank when the company carries the
   goods itself), the vehicle's plate and state, the volumes and the weights. At most one line a
   note. The notes are those of the run (OBRIX_FIS.TEMP_EFD_NOTA: the companies' documents issued or
   entered in the period), in the order of C100 (NOTA_TIPO to NOTA_DOCUMENTO, ID_NOTA_FISCAL: the
   table's ORDEM), which the run follows in step; the line of a note C100 does not write is passed
   over. */
SELECT 'C160' REG,
       NVL(TO_CHAR(S.ID_TRANSPORTADORA), ' ') COD_PART,
       NVL(TRIM(S.PLACA), ' ') VEIC_ID,
       TO_CHAR(NVL(S.QUANTIDADE_VOLUMES, 0)) QTD_VOL,
       NVL(S.PESO_BRUTO, 0) PESO_BRT,
       NVL(S.PESO_LIQUIDO, 0) PESO_LIQ,
       NVL(TRIM(S.UF_PLACA), ' ') UF_ID,
       N.TIPO_DOCUMENTO NOTA_TIPO,
       N.EMITENTE NOTA_EMITENTE,
       N.ID_ENTIDADE NOTA_ENTIDADE,
       TRIM(N.MODELO) NOTA_MODELO,
       N.SERIE NOTA_SERIE,
       N.DOCUMENTO NOTA_DOCUMENTO,
       N.ID_NOTA_FISCAL
  FROM OBRIX_FIS.TEMP_EFD_NOTA O
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
  JOIN OBRIX_FIS.V_EFD_NOTA_REGISTROS_C R ON R.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  JOIN OBRIX_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA
 WHERE R.TIPO_DOCUMENTO = 1
   AND R.MODELO IN ('01', '04')
   AND R.EFD_REGISTROC160 = 1
 ORDER BY O.ORDEM
