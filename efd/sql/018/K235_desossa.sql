/* Q_RegistroK235_DESOSSA: the raw materials a K230 line consumed by deboning, within its range:
   the weighings of orders (with a family, not joint production unless :conjunta_como_producao) on lines of the establishment
   group, of products registered as raw material of the group of the K230 product (the product
   itself, and weighings of a leftover lot, left out). The produced weight is spread over the
   weighed products by each one's share of the weighed total; a range without weight consumes
   nothing. UNID, CODIGO_MATERIAL and TIPO are read by the collection pass, not written.
   COD_INS_SUBST is blank unless the layout names the substituted input (:insumo_substituido 1,
   "010" to "015"): then it is the input of the K230 product's technical sheet that the weighed
   product stands in for (named as 0210 names it: the principal product of a material of type "P", else "M" and the material; blank without one). With the
   switch off the join matches no row: the substituted input is null on every row and splits no
   line. */
SELECT 'K235' REG,
       GREATEST(D.ULTIMA, :dt_inicio) DT_SAIDA,
       D.COD_ITEM,
       ROUND(:peso_produzido * D.PESO / D.PESO_TOTAL, 6) QTD,
       NVL(D.SUBSTITUIDO, ' ') COD_INS_SUBST,
       D.CODIGO_MATERIAL,
       D.UNID,
       D.TIPO
  FROM (SELECT P.CODIGO_PRODUTO COD_ITEM,
               P.CODIGO_MATERIAL,
               P.UNIDADE_MEDIDA UNID,
               NVL(P.TIPO_MATERIAL, 'P') TIPO,
               SUM(W.PESO) PESO,
               SUM(SUM(W.PESO)) OVER () PESO_TOTAL,
               MAX(W.DATA_MOVIMENTO) ULTIMA,
               S.COD_INS_SUBST SUBSTITUIDO
          FROM OBRIX_FIS.V_EFD_K_DESOSSA W
          JOIN OBRIX_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = W.SEQUENCIAL_PRODUTO
          LEFT JOIN OBRIX_FIS.V_EFD_K_INSUMO_SUBSTITUIDO S
           ON :insumo_substituido = 1 AND S.SEQUENCIAL_PRODUTO = :sequencial_produto
          AND S.CODIGO_MATERIAL_SUBSTITUTO = P.CODIGO_MATERIAL
         WHERE W.DATA_MOVIMENTO >= :dt_inicio AND W.DATA_MOVIMENTO < TRUNC(:dt_final) + 1
           AND W.CODIGO_FAMILIA IS NOT NULL
           AND (W.PRODUCAO_CONJUNTA = 0 OR :conjunta_como_producao = 1)
           AND W.SOBRA = 0
           AND W.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND W.SEQUENCIAL_PRODUTO <> :sequencial_produto
           AND EXISTS (SELECT 1
                         FROM OBRIX_PCP.GRUPO_MATERIA_PRIMA G
                         JOIN OBRIX_VEN.PRODUTO K ON K.CODIGO_GRUPO = G.CODIGO_GRUPO
                        WHERE K.SEQUENCIAL_PRODUTO = :sequencial_produto
                          AND G.SEQUENCIAL_PRODUTO = W.SEQUENCIAL_PRODUTO)
         GROUP BY P.CODIGO_PRODUTO, P.CODIGO_MATERIAL, P.UNIDADE_MEDIDA, NVL(P.TIPO_MATERIAL, 'P'),
                  S.COD_INS_SUBST) D
 WHERE D.PESO_TOTAL > 0
   AND D.PESO > 0
 ORDER BY D.COD_ITEM
