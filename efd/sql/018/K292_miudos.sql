/* Q_RegistroK292_MIUDOS: the offal of the cattle slaughtered within its range consumed by one
   joint-production document. Per product received for a cattle species (its heads: carcass
   weighings of slaughter lots of purchase orders on lines of the establishment group) that is
   registered as raw material of the group of an item of the document with a technical sheet,
   the heads are shared by weight: the item's production (less its leftovers) over the whole
   production weight of its group within the range (the block K yield rows, joint or not, so that
   the heads are shared once among all the group's production). A group without production
   weight gives no line; an item of the document itself is never its own input. */
SELECT 'K292' REG,
       R.COD_ITEM,
       ROUND(SUM(R.CABECAS * I.PRODUZIDO / W.PESO), 6) QTD
  FROM (SELECT PI.CODIGO_GRUPO, SUM(X.QUANTIDADE - X.SOBRA) PRODUZIDO
          FROM OBRIX_PCP.TEMP_EFD_PRODUCAO_CONJUNTA X
          JOIN OBRIX_VEN.PRODUTO PI ON PI.SEQUENCIAL_PRODUTO = X.SEQUENCIAL_PRODUTO
         WHERE X.CHAVE_K290 = :chave_k290
           AND EXISTS (SELECT 1 FROM OBRIX_PCP.FICHA_TECNICA_ITEM FT
                        WHERE FT.SEQUENCIAL_PRODUTO = X.SEQUENCIAL_PRODUTO)
         GROUP BY PI.CODIGO_GRUPO) I
  JOIN (SELECT MP.CODIGO_GRUPO, A.COD_ITEM, COUNT(*) CABECAS
          FROM OBRIX_FIS.V_EFD_K_CABECAS A
          JOIN OBRIX_PCP.GRUPO_MATERIA_PRIMA MP ON MP.SEQUENCIAL_PRODUTO = A.SEQUENCIAL_PRODUTO
         WHERE A.DATA >= :dt_inicio AND A.DATA < TRUNC(:dt_final) + 1
           AND A.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
         GROUP BY MP.CODIGO_GRUPO, A.COD_ITEM) R
    ON R.CODIGO_GRUPO = I.CODIGO_GRUPO
  JOIN (SELECT Y.CODIGO_GRUPO, SUM(Y.PESO) PESO
          FROM OBRIX_FIS.V_EFD_K_RENDIMENTO Y
         WHERE Y.DATA >= :dt_inicio AND Y.DATA < TRUNC(:dt_final) + 1
           AND Y.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
         GROUP BY Y.CODIGO_GRUPO) W
    ON W.CODIGO_GRUPO = I.CODIGO_GRUPO
 WHERE W.PESO > 0
   AND R.COD_ITEM NOT IN (SELECT X.COD_ITEM FROM OBRIX_PCP.TEMP_EFD_PRODUCAO_CONJUNTA X
                           WHERE X.CHAVE_K290 = :chave_k290)
 GROUP BY R.COD_ITEM
HAVING ROUND(SUM(R.CABECAS * I.PRODUZIDO / W.PESO), 3) > 0
 ORDER BY R.COD_ITEM
