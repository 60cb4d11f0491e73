/* GIA MT, the stock group: the inventoried stock at the end (23:59:59) of the day before the
   period (MOMENTO 0, INICIAL) and of its last day (MOMENTO 1, FINAL), per GIA class of the material's family
   (the company's own class before the class for every company; a family without a class is
   not declared). For a base date with an inventory stored under the company :CODIGO_EMPRESA
   (the EFD's inventory editor; the lines of its latest period, the goods of third parties the
   establishment holds left out) that inventory; otherwise each company's stock (key list
   :CHAVE_EMPRESAS) of each material at the base date, valued at that company's average cost
   up to that moment (the material's market cost where the company has none), only quantities
   above zero. The
   materials for consumption (MC) and the fixed assets (BA) fill their other column, every
   other class its taxed one. */
SELECT X.TIPO,
       SUM(CASE WHEN X.MOMENTO = 0 AND X.TIPO NOT IN ('MC', 'BA') THEN X.VALOR ELSE 0 END) INICIAL_TRIBUTADA,
       0 INICIAL_ISENTA,
       SUM(CASE WHEN X.MOMENTO = 0 AND X.TIPO IN ('MC', 'BA') THEN X.VALOR ELSE 0 END) INICIAL_OUTRA,
       SUM(CASE WHEN X.MOMENTO = 1 AND X.TIPO NOT IN ('MC', 'BA') THEN X.VALOR ELSE 0 END) FINAL_TRIBUTADA,
       0 FINAL_ISENTA,
       SUM(CASE WHEN X.MOMENTO = 1 AND X.TIPO IN ('MC', 'BA') THEN X.VALOR ELSE 0 END) FINAL_OUTRA
  FROM (SELECT S.MOMENTO, S.VALOR,
               NVL((SELECT MIN(G.TIPO) FROM OBRIX_FIS.CLASSIFICACAO_MATERIAL_GIA G
                     WHERE G.CODIGO_FAMILIA = S.CODIGO_FAMILIA AND G.CODIGO_EMPRESA = S.CODIGO_EMPRESA),
                   (SELECT MIN(G.TIPO) FROM OBRIX_FIS.CLASSIFICACAO_MATERIAL_GIA G
                     WHERE G.CODIGO_FAMILIA = S.CODIGO_FAMILIA AND G.CODIGO_EMPRESA IS NULL)) TIPO
          FROM (SELECT Y.MOMENTO, Y.CODIGO_EMPRESA, Y.CODIGO_FAMILIA,
                       Y.QUANTIDADE * NVL(NULLIF(OBRIX_MAT.CUSTO_MEDIO(Y.CODIGO_MATERIAL, Y.DATA_BASE,
                                                                       Y.CODIGO_EMPRESA), 0),
                                          NVL(Y.CUSTO_MERCADO, 0)) VALOR
                  FROM (SELECT B.MOMENTO, B.DATA_BASE, E.CODIGO_EMPRESA, M.CODIGO_MATERIAL, M.CODIGO_FAMILIA,
                               M.CUSTO_MERCADO,
                               OBRIX_MAT.ESTOQUE_ATUAL(M.CODIGO_MATERIAL, B.DATA_BASE, E.CODIGO_EMPRESA) QUANTIDADE
                          FROM (SELECT 0 MOMENTO, :DATA_INICIAL - 1 / 86400 DATA_BASE FROM DUAL
                                UNION ALL
                                SELECT 1, :DATA_FINAL + 86399 / 86400 FROM DUAL) B
                          JOIN OBRIX_FIS.EMPRESA E
                            ON E.CODIGO_EMPRESA IN (SELECT K.NUMERO FROM OBRIX.CLAUSULA_IN K
                                                     WHERE K.CHAVE = :CHAVE_EMPRESAS)
                          JOIN OBRIX_MAT.MATERIAL M
                            ON EXISTS (SELECT 1 FROM OBRIX_FIS.CLASSIFICACAO_MATERIAL_GIA G
                                        WHERE G.CODIGO_FAMILIA = M.CODIGO_FAMILIA)
                         WHERE NOT EXISTS (SELECT 1 FROM OBRIX_FIS.INVENTARIO_EFD V
                                            WHERE V.EMPRESA = TO_CHAR(:CODIGO_EMPRESA)
                                              AND V.DATA_BASE = TRUNC(B.DATA_BASE))) Y
                 WHERE Y.QUANTIDADE > 0
                UNION ALL
                SELECT B.MOMENTO, :CODIGO_EMPRESA, M.CODIGO_FAMILIA, NVL(V.VL_ITEM, ROUND(V.QTD * V.VL_UNIT, 2))
                  FROM (SELECT 0 MOMENTO, TRUNC(:DATA_INICIAL) - 1 DATA_BASE FROM DUAL
                        UNION ALL
                        SELECT 1, TRUNC(:DATA_FINAL) FROM DUAL) B
                  JOIN OBRIX_FIS.INVENTARIO_EFD V
                    ON V.EMPRESA = TO_CHAR(:CODIGO_EMPRESA) AND V.DATA_BASE = B.DATA_BASE
                  JOIN OBRIX_MAT.MATERIAL M
                    ON M.CODIGO_MATERIAL = NVL((SELECT MIN(P.CODIGO_MATERIAL) FROM OBRIX_VEN.PRODUTO P
                                                 WHERE P.CODIGO_PRODUTO = V.COD_ITEM),
                                               (SELECT MIN(M2.CODIGO_MATERIAL) FROM OBRIX_MAT.MATERIAL M2
                                                 WHERE 'M' || TO_CHAR(M2.CODIGO_MATERIAL) = V.COD_ITEM))
                 WHERE NVL(V.IND_PROP, 0) <> 2
                   AND V.QTD > 0
                   AND V.DATA_FINAL = (SELECT MAX(W.DATA_FINAL) FROM OBRIX_FIS.INVENTARIO_EFD W
                                        WHERE W.EMPRESA = V.EMPRESA AND W.DATA_BASE = V.DATA_BASE)) S) X
 WHERE X.TIPO IS NOT NULL
 GROUP BY X.TIPO
