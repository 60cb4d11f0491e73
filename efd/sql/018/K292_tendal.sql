/* Q_RegistroK292_TENDAL: the carcasses quartered for the orders of one joint-production
   document: the quarter lots produced within its range of a joint-production item (:chave_producao_conjunta),
   each lot's weight taken once, per the product of the carcass's species (never an item the
   document produced). */
SELECT 'K292' REG,
       P.CODIGO_PRODUTO COD_ITEM,
       ROUND(SUM(Q.PESO), 6) QTD
  FROM OBRIX_FIS.V_EFD_K_QUARTEIO Q
  JOIN OBRIX_VEN.PRODUTO LP ON LP.SEQUENCIAL_PRODUTO = Q.SEQUENCIAL_PRODUTO
  JOIN OBRIX_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = Q.PRODUTO_ESPECIE
 WHERE Q.DATA_PRODUCAO >= :dt_inicio AND Q.DATA_PRODUCAO < TRUNC(:dt_final) + 1
   AND Q.PRODUCAO_CONJUNTA = 1
   AND Q.ID_TABELA_PCP IN (SELECT X.ID_TABELA_PCP FROM OBRIX_PCP.TEMP_EFD_PRODUCAO_CONJUNTA X
                            WHERE X.CHAVE_K290 = :chave_k290)
   AND LP.CODIGO_PRODUTO IN (SELECT CARACTER FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_producao_conjunta)
   AND P.CODIGO_PRODUTO NOT IN (SELECT X.COD_ITEM FROM OBRIX_PCP.TEMP_EFD_PRODUCAO_CONJUNTA X
                                WHERE X.CHAVE_K290 = :chave_k290)
 GROUP BY P.CODIGO_PRODUTO
HAVING ROUND(SUM(Q.PESO), 3) > 0
 ORDER BY P.CODIGO_PRODUTO
