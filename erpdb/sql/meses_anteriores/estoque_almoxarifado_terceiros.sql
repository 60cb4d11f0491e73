/* The company's warehouse of a kind of ownership (TERCEIROS 1: its goods held by the related entity;
   2: the related entity's goods in its possession), the first one. */
SELECT MIN(W.CODIGO_ALMOXARIFADO)
  FROM OBRIX_MAT.ALMOXARIFADO W
 WHERE W.CODIGO_EMPRESA = :empresa
   AND NVL(W.TERCEIROS, 0) = :terceiros
   AND W.ID_ENTIDADE_RELACIONADA IS NOT NULL
