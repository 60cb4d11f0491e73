/* The stock balance per company, warehouse and material up to a day (a null argument: every
   one). The material is bounded as a range (every material when none is given) so that a call for
   one material reads its own lines over the material's index. */
SELECT C.CODIGO_EMPRESA, C.CODIGO_ALMOXARIFADO, C.CODIGO_MATERIAL,
       SUM(DECODE(C.OPERACAO, 'E', C.QUANTIDADE, -C.QUANTIDADE)) QUANTIDADE
  FROM OBRIX_MAT.CONTA_CORRENTE_ESTOQUE C
 WHERE (:empresa IS NULL OR C.CODIGO_EMPRESA = :empresa)
   AND (:almoxarifado IS NULL OR C.CODIGO_ALMOXARIFADO = :almoxarifado)
   AND C.CODIGO_MATERIAL BETWEEN NVL(:material, -9999999999) AND NVL(:material, 9999999999)
   AND (:data IS NULL OR C.DATA_SALDO < TRUNC(:data) + 1)
 GROUP BY C.CODIGO_EMPRESA, C.CODIGO_ALMOXARIFADO, C.CODIGO_MATERIAL
 ORDER BY C.CODIGO_ALMOXARIFADO, C.CODIGO_MATERIAL
