/* Q_RegistroK235_Insumos: the materials served by requisition, within the K230 line's range, to
   the orders (not joint production, unless :conjunta_como_producao) of its product, cost order and grouping (so that each
   order's consumption is written once; an order of several products gives it to its first
   product), from warehouses of the establishment group; the date is the latest service, never
   before the range's start. UNID, CODIGO_MATERIAL and TIPO are read by the collection pass, not
   written.
   COD_INS_SUBST is blank unless the layout names the substituted input (:insumo_substituido 1,
   "010" to "015"): then it is the input of the K230 product's technical sheet that the
   requisitioned material stands in for, named as 0210 names it (the principal product of a
   material of type "P", else "M" and the material; blank without one).
   With the switch off the join matches no row: the substituted input is null on every row and
   splits no line. */
SELECT 'K235' REG,
       GREATEST(MAX(R.DATA_ATENDIMENTO), :dt_inicio) DT_SAIDA,
       'M' || TO_CHAR(R.CODIGO_MATERIAL) COD_ITEM,
       SUM(R.QUANTIDADE) QTD,
       NVL(S.COD_INS_SUBST, ' ') COD_INS_SUBST,
       R.CODIGO_MATERIAL,
       R.UNIDADE_MEDIDA UNID,
       'M' TIPO
  FROM OBRIX_FIS.V_EFD_K_REQUISICAO R
  LEFT JOIN OBRIX_FIS.V_EFD_K_INSUMO_SUBSTITUIDO S
   ON :insumo_substituido = 1 AND S.SEQUENCIAL_PRODUTO = :sequencial_produto
  AND S.CODIGO_MATERIAL_SUBSTITUTO = R.CODIGO_MATERIAL
 WHERE R.DATA_ATENDIMENTO >= :dt_inicio AND R.DATA_ATENDIMENTO < TRUNC(:dt_final) + 1
   AND R.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND (R.PRODUCAO_CONJUNTA = 0 OR :conjunta_como_producao = 1)
   AND R.ORDEM_CUSTO = :ordem_custo
   AND CASE :tipo_agrupamento
            WHEN 0 THEN TO_CHAR(R.PROGRAMACAO, 'YYYYMM')
            WHEN 1 THEN TO_CHAR(R.PROGRAMACAO, 'YYYYMMDD')
            ELSE TO_CHAR(R.ID_TABELA_PCP) END = :agrupamento
   AND (EXISTS (SELECT 1 FROM OBRIX_PCP.ITEM_TABELA_PCP I
                 WHERE I.ID_TABELA_PCP = R.ID_TABELA_PCP AND I.SEQUENCIAL_PRODUTO = :sequencial_produto)
        OR EXISTS (SELECT 1 FROM OBRIX_PCP.LOTE_ENTRADA E
                    WHERE E.ID_TABELA_PCP = R.ID_TABELA_PCP AND E.SEQUENCIAL_PRODUTO = :sequencial_produto))
   AND NOT EXISTS (SELECT 1 FROM OBRIX_PCP.LOTE_ENTRADA E0
                    WHERE E0.ID_TABELA_PCP = R.ID_TABELA_PCP AND E0.ESPECIE_MOVIMENTO = 'PRD'
                      AND E0.DATA_CANCELAMENTO IS NULL AND E0.SEQUENCIAL_PRODUTO < :sequencial_produto)
   AND NOT EXISTS (SELECT 1 FROM OBRIX_PCP.ITEM_TABELA_PCP I0
                    WHERE I0.ID_TABELA_PCP = R.ID_TABELA_PCP AND I0.SEQUENCIAL_PRODUTO < :sequencial_produto)
 GROUP BY R.CODIGO_MATERIAL, R.UNIDADE_MEDIDA, S.COD_INS_SUBST
HAVING SUM(R.QUANTIDADE) > 0
 ORDER BY MAX(R.DATA_ATENDIMENTO), R.CODIGO_MATERIAL
