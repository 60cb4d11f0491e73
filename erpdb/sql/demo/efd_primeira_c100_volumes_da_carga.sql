/* The volumes of the sale a freight bill (:frete) carries when the sale states none: its bales and
   boxes, one volume a unit of its items. */
UPDATE OBRIX_MAT.NOTA_SAIDA
   SET QUANTIDADE_VOLUMES = (SELECT TRUNC(SUM(NVL(I.QUANTIDADE, 0)))
                               FROM OBRIX_NFE.ITEM_NOTA I
                              WHERE I.ID_NOTA_FISCAL = OBRIX_MAT.NOTA_SAIDA.ID_NOTA_FISCAL)
 WHERE QUANTIDADE_VOLUMES IS NULL
   AND SEQUENCIAL_NOTA_SAIDA IN (SELECT F.SEQUENCIAL_NOTA_SAIDA FROM OBRIX_PEC.FRETE_CTRC F
                                  WHERE F.ID_FRETE_CTRC = :frete)
