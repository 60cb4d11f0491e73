/* A warehouse of the company for the goods held by or for a third party (the related entity). */
INSERT INTO OBRIX_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, DESCRICAO, TERCEIROS, ID_ENTIDADE_RELACIONADA)
SELECT NVL(MAX(W.CODIGO_ALMOXARIFADO), 0) + 1, :empresa, :descricao, :terceiros, :entidade
  FROM OBRIX_MAT.ALMOXARIFADO W
