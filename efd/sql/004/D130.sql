/* Q_RegistroD130 of the first generation: the freight bills of each outgoing road bill of lading of
   model 08 or 8B whose order category takes D130 (OBRIX_FIS.V_EFD_FRETE_PRIMEIRA): the cities, the
   vehicle and the bill's values. Guides 2.0.0 to 2.0.7 give D130 for the services rendered only. No
   consignee or redelivery participant is stored, so COD_PART_CONSG and COD_PART_RED are empty and
   IND_FRT_RED is "0" (no redelivery; 1, 2 and 9 name who pays a redelivery, guide D130 field 04).
   The first generation's own statement: the record follows the category's switch. The bills are
   those of the run (OBRIX_FIS.TEMP_EFD_NOTA: the companies' documents issued or entered in the
   period), in the order of D100 (NOTA_TIPO to NOTA_DOCUMENTO, ID_NOTA_FISCAL: the table's ORDEM),
   which the run follows in step; the lines of a bill D100 does not write are passed over. */
SELECT 'D130' REG,
       ' ' COD_PART_CONSG,
       ' ' COD_PART_RED,
       '0' IND_FRT_RED,
       NVL(F.MUNICIPIO_COLETA, ' ') COD_MUN_ORIG,
       NVL(F.MUNICIPIO_ENTREGA, ' ') COD_MUN_DEST,
       NVL(F.PLACA, ' ') VEIC_ID,
       NVL(F.VALOR_TOTAL, 0) VL_LIQ_FRT,
       NVL(F.VALOR_SEC_CAT, 0) VL_SEC_CAT,
       NVL(F.VALOR_DESPESAS, 0) VL_DESP,
       NVL(F.VALOR_PEDAGIO, 0) VL_PEDG,
       NVL(F.VALOR_OUTROS, 0) VL_OUT,
       NVL(F.VALOR_TOTAL, 0) VL_FRT,
       NVL(F.UF_PLACA, ' ') UF_ID,
       N.TIPO_DOCUMENTO NOTA_TIPO,
       N.EMITENTE NOTA_EMITENTE,
       N.ID_ENTIDADE NOTA_ENTIDADE,
       TRIM(N.MODELO) NOTA_MODELO,
       N.SERIE NOTA_SERIE,
       N.DOCUMENTO NOTA_DOCUMENTO,
       N.ID_NOTA_FISCAL
  FROM OBRIX_FIS.TEMP_EFD_NOTA O
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
  JOIN OBRIX_FIS.V_EFD_FRETE_PRIMEIRA F ON F.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE TRIM(N.MODELO) IN ('08', '8B')
   AND F.EFD_REGISTROD130 = 1
 ORDER BY O.ORDEM, F.ID_FRETE_CTRC
