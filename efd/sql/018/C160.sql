/* Q_RegistroC160: the carriage of one outgoing C100 document of model 01 or 04 (:id_nota_fiscal,
   :cod_mod): the carrier (as 0150 lists it, blank without one), the vehicle, the volumes and the
   weights. At most one line, for a document with carriage data; none for a cancelled document. */
SELECT 'C160' REG,
       NVL(TO_CHAR(S.ID_TRANSPORTADORA), ' ') COD_PART,
       NVL(TRIM(S.PLACA), ' ') VEIC_ID,
       TO_CHAR(ROUND(NVL(S.QUANTIDADE_VOLUMES, 0))) QTD_VOL,
       S.PESO_BRUTO PESO_BRT,
       S.PESO_LIQUIDO PESO_LIQ,
       NVL(TRIM(S.UF_PLACA), ' ') UF_ID
  FROM OBRIX_NFE.NOTA_FISCAL N
  JOIN OBRIX_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal
   AND :cod_mod IN ('01', '04')
   AND N.TIPO_DOCUMENTO = 1
   AND N.COD_SIT NOT IN ('02', '03', '04', '05')
   AND (S.ID_TRANSPORTADORA IS NOT NULL OR TRIM(S.PLACA) IS NOT NULL OR NVL(S.QUANTIDADE_VOLUMES, 0) > 0
        OR NVL(S.PESO_BRUTO, 0) > 0 OR NVL(S.PESO_LIQUIDO, 0) > 0)
