/* The entry categories of the notes up to the month: their notes go to the first generation's
   participants, items, notes with items and analytic lines, bills and transport documents. */
UPDATE OBRIX_MAT.CATEGORIA_NOTA_ENTRADA
   SET EFD_REGISTRO0150 = 1, EFD_REGISTRO0200 = 1, EFD_REGISTROC100 = 1, EFD_REGISTROC170 = 1,
       EFD_REGISTROC190 = 1, EFD_REGISTROC500 = 1, EFD_REGISTROD100 = 1
 WHERE SEQUENCIAL_CATEGORIA_ENTRADA IN
       (SELECT E.SEQUENCIAL_CATEGORIA_ENTRADA
          FROM OBRIX_MAT.NOTA_ENTRADA E
          JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = E.ID_NOTA_FISCAL
         WHERE N.DATA_EMISSAO < :fim)
