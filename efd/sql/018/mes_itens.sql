/* The run's month for block 0: the document item lines OBRIX_FIS.V_EFD_DOCUMENTO_ITEM gives for
   the run's companies (:chave_empresas) and period (neither cancelled, denied nor unused, no
   outgoing NFC-e; DATA_EFD the later of entry and issue date of an incoming document, the issue
   date of an outgoing one), every column of the view, with the item's quantity, taken from the
   run's month of item lines (OBRIX_FIS.TEMP_EFD_MES_ITEM, read through the views by mes_linhas
   just before). Block 0 and the collection passes read these rows
   (OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM) in place of the view: the same rows, without reading the
   month again for each register. */
INSERT INTO OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM
       (TIPO_DOCUMENTO, CODIGO_EMPRESA, ID_NOTA_FISCAL, ID_ITEM_NOTA, ID_ENTIDADE, REGISTRO_EFD, MODELO, COD_SIT,
        DATA_EFD, CODIGO_MATERIAL, CODIGO_PRODUTO, DESCRICAO, UNIDADE_MEDIDA, NCM, GTIN, CFOP, GERAREGISTROITEM,
        OBSERVACOES, ALIQUOTA_ICMS_ST, UF, TIPO_ENTIDADE, ORIGEM, EMITENTE, GERA_ITEM, QUANTIDADE)
SELECT T.TIPO_DOCUMENTO, T.CODIGO_EMPRESA, T.ID_NOTA_FISCAL, T.ID_ITEM_NOTA, T.ID_ENTIDADE, T.REGISTRO_EFD,
       T.MODELO, T.COD_SIT,
       CASE WHEN T.TIPO_DOCUMENTO = 0 THEN GREATEST(T.DATA_SAIDA_ENTRADA, T.DATA_EMISSAO) ELSE T.DATA_EMISSAO END,
       T.CODIGO_MATERIAL, T.CODIGO_PRODUTO, T.DESCRICAO, T.UNIDADE_MEDIDA, T.NCM, T.GTIN, T.CFOP,
       T.GERAREGISTROITEM, T.OBSERVACOES, T.ALIQUOTA_ICMS_ST, T.UF, T.TIPO_ENTIDADE, T.ORIGEM, T.EMITENTE,
       CASE WHEN T.GERAREGISTROITEM = 1 AND T.REGISTRO_EFD = 'C100'
             AND NOT (T.MODELO IN ('55', '65') AND T.EMITENTE = 0) THEN 1 ELSE 0 END,
       T.QUANTIDADE
  FROM OBRIX_FIS.TEMP_EFD_MES_ITEM T
 WHERE T.COD_SIT NOT IN ('02', '03', '04', '05')
   AND NOT (T.TIPO_DOCUMENTO = 1 AND T.MODELO = '65')
