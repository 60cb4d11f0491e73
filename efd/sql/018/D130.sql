/* Q_RegistroD130: the freight bills of one outgoing D100 document of model 08 or 8B
   (:id_nota_fiscal, :cod_mod): the cities, the vehicle and the bill's values. No consignee or
   redelivery participant is stored with a bill, so COD_PART_CONSG and COD_PART_RED are empty and
   IND_FRT_RED is "0", no redelivery (1 by the sender, 2 by the addressee and 9 other name who pays
   a redelivery: D130 field 04, valid values 0, 1, 2 and 9 from guide 2.0.0 to 3.1.8). Who pays
   the freight itself (QUEMPAGA) is D100's IND_FRT. The values are cut to their 2 decimals here: the
   lines are distinct by them. */
SELECT DISTINCT 'D130' REG,
       ' ' COD_PART_CONSG,
       ' ' COD_PART_RED,
       '0' IND_FRT_RED,
       NVL(LPAD(CC.CODIGO_MUNICIPIO_IBGE, 7, '0'), ' ') COD_MUN_ORIG,
       NVL(LPAD(CD.CODIGO_MUNICIPIO_IBGE, 7, '0'), ' ') COD_MUN_DEST,
       NVL(SUBSTR(TRIM(F.PLACA), 1, 7), ' ') VEIC_ID,
       TRUNC(NVL(F.VALOR_TOTAL, 0), 2) VL_LIQ_FRT,
       TRUNC(NVL(F.VALOR_SEC_CAT, 0), 2) VL_SEC_CAT,
       TRUNC(NVL(F.VALOR_DESPESAS, 0), 2) VL_DESP,
       TRUNC(NVL(F.VALOR_PEDAGIO, 0), 2) VL_PEDG,
       TRUNC(NVL(F.VALOR_OUTROS, 0), 2) VL_OUT,
       TRUNC(NVL(F.VALOR_TOTAL, 0), 2) VL_FRT,
       NVL(TRIM(F.UF_PLACA), ' ') UF_ID
  FROM OBRIX_NFE.NOTA_FISCAL N
  JOIN OBRIX_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  JOIN OBRIX_PEC.FRETE_CTRC F ON F.SEQUENCIAL_NOTA_SAIDA_FRETE = S.SEQUENCIAL_NOTA_SAIDA
  LEFT JOIN OBRIX_FIN.CIDADE CC ON CC.ID_CIDADE = F.ID_CIDADE_COLETA
  LEFT JOIN OBRIX_FIN.CIDADE CD ON CD.ID_CIDADE = F.ID_CIDADE_ENTREGA
 WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal
   AND :cod_mod IN ('08', '8B')
   AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
   AND N.COD_SIT NOT IN ('02', '03', '04', '05')
