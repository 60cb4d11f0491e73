/* Q_RegistroD110 of the first generation: the items of each outgoing transport note of model 07
   whose order category belongs to the fiscal books and takes D110, numbered in the order of the
   note. Guides 2.0.0 to 2.0.7 give D110 for the services rendered only ("Entr.: não apresentar").
   COD_ITEM is the item as 0200 lists it (the product code, else "M" and the material); an item with
   neither is not itemised. VL_SERV is the item's value, VL_OUT none. ULTIMO marks the note's last
   item, under which the note's routes (D120) are written; ID_NOTA_FISCAL is read by D120. The notes
   are the run's outgoing ones (OBRIX_FIS.TEMP_EFD_NOTA: those of the companies issued or entered
   in the period), each read once by its key, in the order of D100 (NOTA_TIPO to NOTA_DOCUMENTO,
   ID_NOTA_FISCAL), which the run follows in step; the lines of a note D100 does not write are
   passed over. The first generation's own statement: the record
   follows the category's switch. */
SELECT 'D110' REG,
       TO_CHAR(ROW_NUMBER() OVER (PARTITION BY N.ID_NOTA_FISCAL ORDER BY I.NUMERO_ITEM, I.ID_ITEM_NOTA)) NUM_ITEM,
       NVL(I.CODIGO_PRODUTO, 'M' || TO_CHAR(I.CODIGO_MATERIAL)) COD_ITEM,
       NVL(I.TOTAL_ITEM, 0) VL_SERV,
       '0,00' VL_OUT,
       CASE WHEN ROW_NUMBER() OVER (PARTITION BY N.ID_NOTA_FISCAL ORDER BY I.NUMERO_ITEM, I.ID_ITEM_NOTA)
                 = COUNT(*) OVER (PARTITION BY N.ID_NOTA_FISCAL) THEN 1 ELSE 0 END ULTIMO,
       N.ID_NOTA_FISCAL,
       N.TIPO_DOCUMENTO NOTA_TIPO,
       N.EMITENTE NOTA_EMITENTE,
       N.ID_ENTIDADE NOTA_ENTIDADE,
       TRIM(N.MODELO) NOTA_MODELO,
       N.SERIE NOTA_SERIE,
       N.DOCUMENTO NOTA_DOCUMENTO
  FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA N
  JOIN OBRIX_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  JOIN OBRIX_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = S.SEQUENCIAL_CATEGORIA_PEDIDO
  JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE N.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O WHERE O.TIPO_DOCUMENTO = 1)
   AND TRIM(N.MODELO) = '07'
   AND N.TIPO_DOCUMENTO = 1
   AND N.COD_SIT_NOTA NOT IN ('02', '04')
   AND C.LIVRO_FISCAL = 1
   AND C.EFD_REGISTROD110 = 1
   AND (I.CODIGO_PRODUTO IS NOT NULL OR I.CODIGO_MATERIAL IS NOT NULL)
 ORDER BY N.TIPO_DOCUMENTO, N.EMITENTE, N.ID_ENTIDADE, TRIM(N.MODELO), N.SERIE, N.DOCUMENTO, N.ID_NOTA_FISCAL,
          I.NUMERO_ITEM, I.ID_ITEM_NOTA
