/* The run's month of the first generation, read once: the item lines C170 writes
   (OBRIX_FIS.V_EFD_ITEM_C170_PRIMEIRA) of the run's companies (:chave_empresas), notes
   (OBRIX_FIS.TEMP_EFD_NOTA) and period, with the note line's own unit (as stored, untrimmed),
   description and NCM, as the view gives them: each item line is read once. 0190, 0200, 0220
   and 0400 and the list of units without a factor read these rows
   (OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM) in place of the notes and their items: the same rows,
   without reading the month again for each. */
INSERT INTO OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM
       (CODIGO_EMPRESA, ID_NOTA_FISCAL, ID_ITEM_NOTA, REGISTRO_EFD, DATA_EFD, CODIGO_MATERIAL, CODIGO_PRODUTO,
        DESCRICAO, UNIDADE_MEDIDA, NCM, CFOP)
SELECT V.CODIGO_EMPRESA, V.ID_NOTA_FISCAL, V.ID_ITEM_NOTA, 'C170', V.DATA_EFD, V.CODIGO_MATERIAL, V.CODIGO_PRODUTO,
       V.DESCRICAO, V.UNIDADE_MEDIDA, V.NCM, V.CFOP
  FROM OBRIX_FIS.V_EFD_ITEM_C170_PRIMEIRA V
 WHERE V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND V.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O)
   AND V.DATA_EFD >= :data_inicial AND V.DATA_EFD < TRUNC(:data_final) + 1
