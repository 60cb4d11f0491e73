/* A material of the demo by its name (the first, when the name repeats). */
SELECT MIN(CODIGO_MATERIAL) FROM OBRIX_MAT.MATERIAL WHERE NOME = :nome
