/* Q_Registro0210 (layouts "010" to "015"; "014" and "015" read it after their own chain): the composition of
   one product item of 0200 (:cod_item) when the period writes the complete block K (GERA_BLOCO_K 1,
   BLOCO_K_COMPLETO 0): each material of the product's technical sheet with its quantity per unit of the
   product (the line's quantity over the product's weight when the product is kept in a unit other than the
   material's and has a weight), the loss 0. CODIGO_MATERIAL is read by block 0's pass, not
   written. Only with the complete block K, as the guide gives 0210 (when
   K230/K235 or K250/K255 exist; "valid until 31/12/2021", so "016" and later have none). */
SELECT '0210' REG,
       SUBSTR('M' || TO_CHAR(M.CODIGO_MATERIAL), 1, 60) COD_ITEM_COMP,
       REPLACE(TO_CHAR(SUM(CASE WHEN NVL(P.UNIDADE_MEDIDA, ' ') <> NVL(M.UNIDADE_MEDIDA, ' ')
                                 AND NVL(P.PESO, 0) <> 0
                                THEN F.QUANTIDADE / P.PESO
                                ELSE F.QUANTIDADE END), 'FM9999999999999990.000000'), '.', ',') QTD_COMP,
       '0,0000' PERDA,
       M.CODIGO_MATERIAL
  FROM OBRIX_VEN.PRODUTO P
  JOIN OBRIX_PCP.FICHA_TECNICA_ITEM F ON F.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
  JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = F.CODIGO_MATERIAL
 WHERE P.CODIGO_PRODUTO = :cod_item
   AND :gera_bloco_k = 1
   AND :bloco_k_completo = 0
 GROUP BY M.CODIGO_MATERIAL
 ORDER BY SUBSTR('M' || TO_CHAR(M.CODIGO_MATERIAL), 1, 60)
