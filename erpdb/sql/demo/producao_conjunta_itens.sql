/* What the wheat mill of the demo month uses, by the names the base demo gave them: the wheat
   and the packaging it consumes, the flour and the bran it produces, the company's warehouse. */
SELECT (SELECT MIN(CODIGO_MATERIAL) FROM OBRIX_MAT.MATERIAL WHERE NOME = :trigo) TRIGO,
       (SELECT MIN(CODIGO_MATERIAL) FROM OBRIX_MAT.MATERIAL WHERE NOME = :embalagem) EMBALAGEM,
       (SELECT MIN(P.SEQUENCIAL_PRODUTO) FROM OBRIX_VEN.PRODUTO P
          JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL
         WHERE M.NOME = :farinha) FARINHA,
       (SELECT MIN(P.SEQUENCIAL_PRODUTO) FROM OBRIX_VEN.PRODUTO P
         WHERE P.CODIGO_MATERIAL = :farelo) FARELO,
       (SELECT MIN(CODIGO_ALMOXARIFADO) FROM OBRIX_MAT.ALMOXARIFADO
         WHERE CODIGO_EMPRESA = :empresa) ALMOXARIFADO
  FROM DUAL
