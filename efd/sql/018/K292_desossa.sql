/* Q_RegistroK292_DESOSSA: the raw materials weighed into deboning for the orders of one
   joint-production document, within its range: weighings of products registered as raw material
   of the group of a joint-production item (:chave_producao_conjunta) that has a technical sheet, on lines of
   the establishment group, leaving out lots marked as production leftovers and the items the
   document produced; per weighed product. */
SELECT 'K292' REG,
       P.CODIGO_PRODUTO COD_ITEM,
       ROUND(SUM(D.PESO), 6) QTD
  FROM OBRIX_FIS.V_EFD_K_DESOSSA D
  JOIN OBRIX_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = D.SEQUENCIAL_PRODUTO
 WHERE D.DATA_MOVIMENTO >= :dt_inicio AND D.DATA_MOVIMENTO < TRUNC(:dt_final) + 1
   AND D.PRODUCAO_CONJUNTA = 1
   AND D.SOBRA = 0
   AND D.ID_TABELA_PCP IN (SELECT X.ID_TABELA_PCP FROM OBRIX_PCP.TEMP_EFD_PRODUCAO_CONJUNTA X
                            WHERE X.CHAVE_K290 = :chave_k290)
   AND D.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND EXISTS (SELECT 1
                 FROM OBRIX_PCP.GRUPO_MATERIA_PRIMA MP
                 JOIN OBRIX_VEN.PRODUTO PP ON PP.CODIGO_GRUPO = MP.CODIGO_GRUPO
                WHERE MP.SEQUENCIAL_PRODUTO = D.SEQUENCIAL_PRODUTO
                  AND PP.CODIGO_PRODUTO IN (SELECT CARACTER FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_producao_conjunta)
                  AND EXISTS (SELECT 1 FROM OBRIX_PCP.FICHA_TECNICA_ITEM FT
                               WHERE FT.SEQUENCIAL_PRODUTO = PP.SEQUENCIAL_PRODUTO))
   AND P.CODIGO_PRODUTO NOT IN (SELECT X.COD_ITEM FROM OBRIX_PCP.TEMP_EFD_PRODUCAO_CONJUNTA X
                                WHERE X.CHAVE_K290 = :chave_k290)
 GROUP BY P.CODIGO_PRODUTO
HAVING ROUND(SUM(D.PESO), 3) > 0
 ORDER BY P.CODIGO_PRODUTO
