/* The period's incoming items of the company (or of its establishment group), cancelled and
   denied documents left out, by state, return of sales (the company's own sales coming back)
   and entry category, with the presumed credit their items carry (on a return, that of the sale it
   undoes) and the origin state's share of the rate difference (a return of a sale of 2016 to 2018);
   the material is kept only where a credit reversal excepts it. */
SELECT N.UF, N.UF_EMPRESA,
       CASE WHEN N.CFOP IN (1201, 1202, 1410, 1411, 2201, 2202, 2410, 2411) THEN 1 ELSE 0 END DEVOLUCAO,
       N.SEQUENCIAL_CATEGORIA_ENTRADA,
       CASE WHEN N.CODIGO_MATERIAL IN (SELECT M.CODIGO_MATERIAL FROM OBRIX_FIS.ESTORNO_PROPRIO_MATERIAL_ESC M
                                       UNION ALL
                                       SELECT M.CODIGO_MATERIAL FROM OBRIX_FIS.ESTORNO_MATERIAL_ESCRITURADA M)
            THEN N.CODIGO_MATERIAL END,
       SUM(N.VALOR_ICMS), SUM(N.VALOR_ICMS_ST), SUM(N.VLR_ICMS_INTER_UF_DESTINO), SUM(N.VALOR_COMBATE_POBREZA),
       SUM(CASE WHEN NVL(N.VALOR_ICMS_ST, 0) <> 0 THEN 1 ELSE 0 END), SUM(N.VALOR_CREDITO_PRESUMIDO),
       SUM(N.VR_ICMS_INTER_UF_REM)
  FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS N
 WHERE N.CODIGO_EMPRESA IN (SELECT EST.CODIGO_EMPRESA FROM OBRIX_FIS.V_EMPRESA_ESTABELECIMENTO EST
                             WHERE EST.CODIGO_EMPRESA_BASE = :empresa AND EST.MESMO_ESTABELECIMENTO = 1
                             AND (:consolidar <> 0 OR EST.CODIGO_EMPRESA = EST.CODIGO_EMPRESA_BASE))
   AND OBRIX_FIS.DATA_ENTRADA_FISCAL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) >= TRUNC(:ini)
   AND OBRIX_FIS.DATA_ENTRADA_FISCAL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) < TRUNC(:fim) + 1
   AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
 GROUP BY N.UF, N.UF_EMPRESA,
          CASE WHEN N.CFOP IN (1201, 1202, 1410, 1411, 2201, 2202, 2410, 2411) THEN 1 ELSE 0 END,
          N.SEQUENCIAL_CATEGORIA_ENTRADA,
          CASE WHEN N.CODIGO_MATERIAL IN (SELECT M.CODIGO_MATERIAL FROM OBRIX_FIS.ESTORNO_PROPRIO_MATERIAL_ESC M
                                          UNION ALL
                                          SELECT M.CODIGO_MATERIAL FROM OBRIX_FIS.ESTORNO_MATERIAL_ESCRITURADA M)
               THEN N.CODIGO_MATERIAL END
