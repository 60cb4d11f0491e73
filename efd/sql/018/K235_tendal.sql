/* Q_RegistroK235_TENDAL: the carcasses a K230 line consumed as quarters, within its range: the
   production lots of the K230 product cut from carcass weighings, of the line's own orders (its
   cost order and grouping; not joint production unless :conjunta_como_producao), in warehouses of the establishment group, each
   lot once, per species product.
   UNID, CODIGO_MATERIAL and TIPO are read by the collection pass, not written.
   COD_INS_SUBST is blank unless the layout names the substituted input (:insumo_substituido 1,
   "010" to "015"): then it is the input of the K230 product's technical sheet that the carcass
   stands in for (named as 0210 names it: the principal product of a material of type "P", else "M" and the material; blank without one). With the switch off
   the join matches no row: the substituted input is null on every row and splits no line. */
SELECT 'K235' REG,
       GREATEST(MAX(Q.DATA_PRODUCAO), :dt_inicio) DT_SAIDA,
       P.CODIGO_PRODUTO COD_ITEM,
       SUM(Q.PESO) QTD,
       NVL(S.COD_INS_SUBST, ' ') COD_INS_SUBST,
       P.CODIGO_MATERIAL,
       P.UNIDADE_MEDIDA UNID,
       NVL(P.TIPO_MATERIAL, 'P') TIPO
  FROM OBRIX_FIS.V_EFD_K_QUARTEIO Q
  JOIN OBRIX_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = Q.PRODUTO_ESPECIE
  LEFT JOIN OBRIX_FIS.V_EFD_K_INSUMO_SUBSTITUIDO S
   ON :insumo_substituido = 1 AND S.SEQUENCIAL_PRODUTO = :sequencial_produto
  AND S.CODIGO_MATERIAL_SUBSTITUTO = P.CODIGO_MATERIAL
 WHERE Q.SEQUENCIAL_PRODUTO = :sequencial_produto
   AND Q.DATA_PRODUCAO >= :dt_inicio AND Q.DATA_PRODUCAO < TRUNC(:dt_final) + 1
   AND (Q.PRODUCAO_CONJUNTA = 0 OR :conjunta_como_producao = 1)
   AND Q.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND Q.ORDEM_CUSTO = :ordem_custo
   AND CASE :tipo_agrupamento
            WHEN 0 THEN TO_CHAR(Q.PROGRAMACAO, 'YYYYMM')
            WHEN 1 THEN TO_CHAR(Q.PROGRAMACAO, 'YYYYMMDD')
            ELSE TO_CHAR(Q.ID_TABELA_PCP) END = :agrupamento
 GROUP BY P.CODIGO_PRODUTO, P.CODIGO_MATERIAL, P.UNIDADE_MEDIDA, NVL(P.TIPO_MATERIAL, 'P'),
          S.COD_INS_SUBST
HAVING SUM(Q.PESO) > 0
 ORDER BY P.CODIGO_PRODUTO
