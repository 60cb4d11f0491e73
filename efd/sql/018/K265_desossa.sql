/* Q_RegistroK265_DESOSSA: the raw materials a K260 line consumed by deboning, within its range:
   the weighings of its reprocessing order (with a family, not joint production) on a line of the
   establishment group, of products registered as raw material of the group of the K260 product
   (the product itself, and weighings of a leftover lot, left out). The returned weight is spread
   over the weighed products by each one's share of the weighed total; a range without weight
   consumes nothing. Nothing of it returns. UNID, CODIGO_MATERIAL and TIPO are read by the
   collection pass, not written. */
SELECT 'K265' REG,
       D.COD_ITEM,
       ROUND(:peso_produzido * D.PESO / D.PESO_TOTAL, 6) QTD_CONS,
       '0' QTD_RET,
       D.CODIGO_MATERIAL,
       D.UNID,
       D.TIPO
  FROM (SELECT P.CODIGO_PRODUTO COD_ITEM,
               P.CODIGO_MATERIAL,
               P.UNIDADE_MEDIDA UNID,
               NVL(P.TIPO_MATERIAL, 'P') TIPO,
               SUM(W.PESO) PESO,
               SUM(SUM(W.PESO)) OVER () PESO_TOTAL
          FROM OBRIX_FIS.V_EFD_K_DESOSSA W
          JOIN OBRIX_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = W.SEQUENCIAL_PRODUTO
         WHERE W.DATA_MOVIMENTO >= :dt_inicio AND W.DATA_MOVIMENTO < TRUNC(:dt_final) + 1
           AND W.ID_TABELA_PCP = :id_tabela_pcp
           AND W.OPERACAO = 'R'
           AND W.CODIGO_FAMILIA IS NOT NULL
           AND W.PRODUCAO_CONJUNTA = 0
           AND W.SOBRA = 0
           AND W.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND W.SEQUENCIAL_PRODUTO <> :sequencial_produto
           AND EXISTS (SELECT 1
                         FROM OBRIX_PCP.GRUPO_MATERIA_PRIMA G
                         JOIN OBRIX_VEN.PRODUTO K ON K.CODIGO_GRUPO = G.CODIGO_GRUPO
                        WHERE K.SEQUENCIAL_PRODUTO = :sequencial_produto
                          AND G.SEQUENCIAL_PRODUTO = W.SEQUENCIAL_PRODUTO)
         GROUP BY P.CODIGO_PRODUTO, P.CODIGO_MATERIAL, P.UNIDADE_MEDIDA, NVL(P.TIPO_MATERIAL, 'P')) D
 WHERE D.PESO_TOTAL > 0
   AND D.PESO > 0
 ORDER BY D.COD_ITEM
