/* The bran is of the flour's family of materials (the mill's goods, listed in the inventory). */
UPDATE OBRIX_MAT.MATERIAL
   SET CODIGO_FAMILIA = (SELECT MIN(M.CODIGO_FAMILIA) FROM OBRIX_MAT.MATERIAL M WHERE M.NOME = :farinha)
 WHERE CODIGO_MATERIAL = :farelo
