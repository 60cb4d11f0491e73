/* Q_Registro0210 (layouts "010" to "015"; "014" and "015" read it after their own chain): the composition of
   one product item of 0200 (:cod_item) when the period writes the complete block K (GERA_BLOCO_K 1,
   BLOCO_K_COMPLETO 0): each input of the product's technical sheet with its quantity per unit of the
   product (the quantity over the product's weight when the product is kept in a unit other than the
   input's and has a weight), the loss 0. A line that consumes a component sheet stands for that sheet's
   lines, their quantities multiplied by the line's, at any depth; a sheet already on the way down is not
   expanded again (a sheet that consumes itself, directly or not, adds nothing). Lines of kind "G" are no
   input of the standard consumption and are left out with what they point to. A component is named as
   0200 and block K name it: the principal product of a material of type "P", else "M" and the material
   (guide 2.0.19 on, 0210 field 02 and K235 field 03: the component is a 0200 item, the one K235
   consumes, other than the product itself); only quantities above zero (field 03 "deve ser maior que
   zero"). CODIGO_MATERIAL and TIPO_MATERIAL are read by block 0's pass, not written. Only with the
   complete block K, as the guide gives 0210 (when K230/K235 or K250/K255 exist; "valid until
   31/12/2021", so "016" and later have none). */
WITH COMPOSICAO (CODIGO_MATERIAL, QUANTIDADE, ID_FICHA_TECNICA_COMPONENTE, CAMINHO) AS (
    SELECT F.CODIGO_MATERIAL, F.QUANTIDADE, F.ID_FICHA_TECNICA_COMPONENTE,
           CAST('/' || TO_CHAR(F.ID_FICHA_TECNICA) || '/' AS VARCHAR2(4000))
      FROM OBRIX_VEN.PRODUTO P
      JOIN OBRIX_PCP.FICHA_TECNICA_ITEM F ON F.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
     WHERE P.CODIGO_PRODUTO = :cod_item
       AND NVL(F.TIPO, ' ') <> 'G'
       AND :gera_bloco_k = 1
       AND :bloco_k_completo = 0
    UNION ALL
    SELECT S.CODIGO_MATERIAL, C.QUANTIDADE * S.QUANTIDADE, S.ID_FICHA_TECNICA_COMPONENTE,
           C.CAMINHO || TO_CHAR(C.ID_FICHA_TECNICA_COMPONENTE) || '/'
      FROM COMPOSICAO C
      JOIN OBRIX_PCP.FICHA_TECNICA_ITEM S ON S.ID_FICHA_TECNICA = C.ID_FICHA_TECNICA_COMPONENTE
     WHERE NVL(S.TIPO, ' ') <> 'G'
       AND INSTR(C.CAMINHO, '/' || TO_CHAR(C.ID_FICHA_TECNICA_COMPONENTE) || '/') = 0
)
SELECT '0210' REG,
       COD_ITEM_COMP,
       SUM(QTD_COMP) QTD_COMP,
       '0,0000' PERDA,
       CODIGO_MATERIAL,
       TIPO_MATERIAL
  FROM (SELECT SUBSTR(NVL(PC.CODIGO_PRODUTO, 'M' || TO_CHAR(M.CODIGO_MATERIAL)), 1, 60) COD_ITEM_COMP,
               CASE WHEN NVL(P.UNIDADE_MEDIDA, ' ') <> NVL(M.UNIDADE_MEDIDA, ' ') AND NVL(P.PESO, 0) <> 0
                    THEN C.QUANTIDADE / P.PESO
                    ELSE C.QUANTIDADE END QTD_COMP,
               M.CODIGO_MATERIAL,
               DECODE(PC.CODIGO_PRODUTO, NULL, 'M', 'P') TIPO_MATERIAL
          FROM COMPOSICAO C
          JOIN OBRIX_VEN.PRODUTO P ON P.CODIGO_PRODUTO = :cod_item
          JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = C.CODIGO_MATERIAL
          LEFT JOIN OBRIX_VEN.PRODUTO PC ON PC.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND NVL(PC.PRINCIPAL, 1) = 1
                                        AND M.TIPO_MATERIAL = 'P'
         WHERE C.ID_FICHA_TECNICA_COMPONENTE IS NULL) X
 WHERE COD_ITEM_COMP <> :cod_item
 GROUP BY COD_ITEM_COMP, CODIGO_MATERIAL, TIPO_MATERIAL
HAVING SUM(QTD_COMP) > 0
 ORDER BY COD_ITEM_COMP
