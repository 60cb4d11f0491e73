/* The accounting value of a document (the sum of its items). */
SELECT NVL(SUM(VALOR_CONTABIL), 0) FROM OBRIX_NFE.ITEM_NOTA WHERE ID_NOTA_FISCAL = :id
