/* The transport service the company renders, as a material of its own (a note of model 07 lists
   it as its item): the one of an earlier month, when there is one. */
SELECT MIN(CODIGO_MATERIAL) FROM OBRIX_MAT.MATERIAL WHERE NOME = :nome
