/* The period's outgoing items of the company (or of its establishment group), cancelled and
   denied documents left out, grouped by what the calculation's steps tell apart. The material
   is kept only where a credit reversal excepts it. CFOP and CST as stored: the calculation
   reads them as the ICMS group items do. The rate difference of a sale to a final consumer of
   another state by the destination's share and the origin's (2016 to 2018). */
SELECT S.CODIGO_EMPRESA, S.ID_HISTORICO_CRED_PRESUMIDO, S.COD_AJUSTE_PRESUMIDO_APURACAO, S.UF,
       S.UF_EMPRESA, S.SEQUENCIAL_CATEGORIA_PEDIDO, S.CFOP, S.CST_ICMS,
       CASE WHEN S.CODIGO_MATERIAL IN (SELECT M.CODIGO_MATERIAL FROM OBRIX_FIS.ESTORNO_PROPRIO_MATERIAL_DEV M
                                       UNION ALL
                                       SELECT M.CODIGO_MATERIAL FROM OBRIX_FIS.ESTORNO_MATERIAL_DEVOLUCAO M)
            THEN S.CODIGO_MATERIAL END,
       SUM(S.VALOR_CREDITO_PRESUMIDO), SUM(S.VALOR_DESONERACAO_ICMS), SUM(S.VALOR_FUNDERSUL),
       SUM(S.VALOR_CONTABIL), SUM(S.VALOR_ICMS), SUM(S.VALOR_ICMS_ST), SUM(S.VLR_ICMS_INTER_UF_DESTINO),
       SUM(S.VALOR_COMBATE_POBREZA),
       SUM(CASE WHEN NVL(S.VALOR_ICMS_ST, 0) <> 0 THEN 1 ELSE 0 END),
       SUM(CASE WHEN NVL(S.VLR_ICMS_INTER_UF_DESTINO, 0) <> 0 OR NVL(S.VALOR_COMBATE_POBREZA, 0) <> 0
                     OR NVL(S.VR_ICMS_INTER_UF_REM, 0) <> 0
                THEN 1 ELSE 0 END),
       SUM(S.VR_ICMS_INTER_UF_REM)
  FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS S
 WHERE S.CODIGO_EMPRESA IN (SELECT EST.CODIGO_EMPRESA FROM OBRIX_FIS.V_EMPRESA_ESTABELECIMENTO EST
                             WHERE EST.CODIGO_EMPRESA_BASE = :empresa AND EST.MESMO_ESTABELECIMENTO = 1
                             AND (:consolidar <> 0 OR EST.CODIGO_EMPRESA = EST.CODIGO_EMPRESA_BASE))
   AND S.DATA_EMISSAO >= TRUNC(:ini) AND S.DATA_EMISSAO < TRUNC(:fim) + 1
   AND NVL(S.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
 GROUP BY S.CODIGO_EMPRESA, S.ID_HISTORICO_CRED_PRESUMIDO, S.COD_AJUSTE_PRESUMIDO_APURACAO, S.UF,
          S.UF_EMPRESA, S.SEQUENCIAL_CATEGORIA_PEDIDO, S.CFOP, S.CST_ICMS,
          CASE WHEN S.CODIGO_MATERIAL IN (SELECT M.CODIGO_MATERIAL FROM OBRIX_FIS.ESTORNO_PROPRIO_MATERIAL_DEV M
                                          UNION ALL
                                          SELECT M.CODIGO_MATERIAL FROM OBRIX_FIS.ESTORNO_MATERIAL_DEVOLUCAO M)
               THEN S.CODIGO_MATERIAL END
