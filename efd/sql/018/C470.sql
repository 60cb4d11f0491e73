/* Q_RegistroC470: the items of one fiscal-printer sale (:id_nota_fiscal) with a quantity, none for
   a cancelled one; the item code is the one 0200 lists. */
SELECT 'C470' REG,
       NVL(V.CODIGO_PRODUTO, NVL2(V.CODIGO_MATERIAL, 'M' || TO_CHAR(V.CODIGO_MATERIAL), ' ')) COD_ITEM,
       V.QUANTIDADE QTD,
       '0,000' QTD_CANC,
       NVL(TRIM(V.UNIDADE_MEDIDA), ' ') UNID,
       NVL(V.VALOR_CONTABIL, 0) VL_ITEM,
       LPAD(NVL(V.CST_ICMS, '0'), 3, '0') CST_ICMS,
       LPAD(TO_CHAR(V.CFOP), 4, '0') CFOP,
       NVL(V.ALIQUOTA_ICMS, 0) ALIQ_ICMS,
       NVL(V.VALOR_PIS, 0) VL_PIS,
       NVL(V.VALOR_COFINS, 0) VL_COFINS
  FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.ID_NOTA_FISCAL = :id_nota_fiscal
   AND V.COD_SIT NOT IN ('02', '03', '04', '05')
   AND NVL(V.QUANTIDADE, 0) > 0
 ORDER BY V.NUMERO_ITEM, V.ID_ITEM_NOTA
