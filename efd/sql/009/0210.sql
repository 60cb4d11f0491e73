/* Q_Registro0210: the components of a product's technical sheet (:codigo_produto, an item of type
   "03" or "04" that block 0 lists because a later block names it), when the period has block K
   (:GERA_BLOCO_K). A component is a material, named as K235 and 0200 name it ("M" and its code);
   QTD_COMP is the sheet's quantity per unit of the product, PERDA the normal loss (none recorded).
   CODIGO_MATERIAL is read by block 0's pass, not written. */
SELECT '0210' REG,
       'M' || TO_CHAR(F.CODIGO_MATERIAL) COD_ITEM_COMP,
       REPLACE(TO_CHAR(SUM(NVL(F.QUANTIDADE, 0)), 'FM9999999999999990.000000'), '.', ',') QTD_COMP,
       '0,0000' PERDA,
       F.CODIGO_MATERIAL
  FROM OBRIX_PCP.FICHA_TECNICA_ITEM F
  JOIN OBRIX_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = F.SEQUENCIAL_PRODUTO
 WHERE P.CODIGO_PRODUTO = :codigo_produto
   AND :GERA_BLOCO_K = 1
   AND P.CODIGO_PRODUTO IN (SELECT CARACTER FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_produtos)
   AND (P.CODIGO_MATERIAL IS NULL OR P.CODIGO_MATERIAL <> F.CODIGO_MATERIAL)
 GROUP BY F.CODIGO_MATERIAL
 ORDER BY 'M' || TO_CHAR(F.CODIGO_MATERIAL)
