/* The asset :codigo written off on :d through the outgoing item of the note :nf (its sale). */
UPDATE OBRIX_FIS.BEM
   SET DATA_BAIXA = :d,
       SEQUENCIAL_ITEM_SAIDA = (SELECT MIN(S.SEQUENCIAL_ITEM_SAIDA) FROM OBRIX_VEN.ITEM_SAIDA_PRODUTO S
                                  JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_ITEM_NOTA = S.ID_ITEM_NOTA
                                 WHERE I.ID_NOTA_FISCAL = :nf)
 WHERE CODIGO_BEM = :codigo
