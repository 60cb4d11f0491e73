/* A fixed asset of the company (:e) bought on :d in a month the demo holds no document of (its entry
   note is not in the database), of the plant's machinery category and cost object. */
INSERT INTO OBRIX_FIS.BEM (ID_BEM, CODIGO_EMPRESA, CODIGO_BEM, DESCRICAO, ID_CATEGORIA_BEM,
                           ID_OBJETO_CUSTO, LOCALIZACAO, VIDA_UTIL, DATA_AQUISICAO, VALOR)
SELECT NVL(MAX(ID_BEM), 0) + 1, :e, :codigo, :descricao,
       (SELECT MIN(ID_CATEGORIA_BEM) FROM OBRIX_FIS.CATEGORIA_BEM),
       (SELECT MIN(ID_OBJETO_CUSTO) FROM OBRIX_GER.OBJETO_CUSTO WHERE ATIVO = 1),
       :local, 10, :d, :valor
  FROM OBRIX_FIS.BEM
