/* Q_RegistroD110: the items of one outgoing D100 document of model 07 (:id_nota_fiscal,
   :cod_mod), numbered in item order; the item code is the one 0200 lists. ID_NOTA_FISCAL is read
   by the run. */
SELECT 'D110' REG,
       TO_CHAR(ROW_NUMBER() OVER (ORDER BY I.NUMERO_ITEM, I.ID_ITEM_NOTA)) NUM_ITEM,
       NVL(I.CODIGO_PRODUTO, NVL2(I.CODIGO_MATERIAL, 'M' || TO_CHAR(I.CODIGO_MATERIAL), ' ')) COD_ITEM,
       NVL(I.VALOR_CONTABIL, 0) VL_SERV,
       '0' VL_OUT,
       N.ID_NOTA_FISCAL
  FROM OBRIX_NFE.NOTA_FISCAL N
  JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE N.ID_NOTA_FISCAL = :id_nota_fiscal
   AND :cod_mod = '07'
   AND N.TIPO_DOCUMENTO = 1
   AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
   AND N.COD_SIT NOT IN ('02', '03', '04', '05')
 ORDER BY I.NUMERO_ITEM, I.ID_ITEM_NOTA
