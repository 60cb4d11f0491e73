/* A registered partner of the demo by its name (the first, when the name repeats). */
SELECT MIN(ID_ENTIDADE) FROM OBRIX_VEN.ENTIDADE WHERE NOME = :nome
