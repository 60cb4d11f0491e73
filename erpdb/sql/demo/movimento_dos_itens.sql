/* The physical movement of every demo item line (ITEM_NOTA.IND_MOV), as the invoicing states it:
   1 where the goods do not move with the document (a complementary note, a simple billing of a
   sale for future delivery, a note that repeats a fiscal-printer coupon, a transfer or refund of
   credit: CFOP x.922, x.929, x.601, x.602, x.603, x.605), 0 for every other item. */
UPDATE OBRIX_NFE.ITEM_NOTA
   SET IND_MOV = CASE WHEN MOD(CFOP, 1000) IN (922, 929, 601, 602, 603, 605) THEN 1
                      WHEN EXISTS (SELECT 1 FROM OBRIX_NFE.NOTA_FISCAL N
                                    WHERE N.ID_NOTA_FISCAL = ITEM_NOTA.ID_NOTA_FISCAL AND N.FINALIDADE = 2) THEN 1
                      ELSE 0 END
 WHERE IND_MOV IS NULL
