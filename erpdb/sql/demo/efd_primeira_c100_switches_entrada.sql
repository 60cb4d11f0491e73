/* The entry categories of the notes up to the month: their notes' complementary information
   (C110) with the documents they return (C113), and the invoice of a paper note (C140, C141). */
UPDATE OBRIX_MAT.CATEGORIA_NOTA_ENTRADA
   SET EFD_REGISTROC110 = 1, EFD_REGISTROC113 = 1, EFD_REGISTROC140 = 1, EFD_REGISTROC141 = 1
 WHERE SEQUENCIAL_CATEGORIA_ENTRADA IN
       (SELECT E.SEQUENCIAL_CATEGORIA_ENTRADA
          FROM OBRIX_MAT.NOTA_ENTRADA E
          JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = E.ID_NOTA_FISCAL
         WHERE N.DATA_EMISSAO < :fim)
