/* Per document, 3-digit CST, CFOP and rate of one side: the EFD ICMS less the GIA ICMS, where
   they differ. The GIA half reads the DATA_SAIDA_ENTRADA and counts no cancelled document; the EFD half
   reads the entry/exit date and leaves out situation codes 02 to 05. */
SELECT X.ID_NOTA_FISCAL, X.CST, X.CFOP, X.ALIQ, SUM(X.BASE_EFD), SUM(X.ICMS_EFD) - SUM(X.ICMS_GIA)
  FROM (SELECT V.ID_NOTA_FISCAL, LPAD(TRIM(V.CST_ICMS), 3, '0') CST, TRUNC(V.CFOP) CFOP,
               NVL(V.ALIQUOTA_ICMS, 0) ALIQ, 0 BASE_EFD, 0 ICMS_EFD, NVL(V.VALOR_ICMS, 0) ICMS_GIA
          FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V
         WHERE V.CODIGO_EMPRESA IN (SELECT G2.CODIGO_EMPRESA FROM OBRIX_FIS.EMPRESA G1, OBRIX_FIS.EMPRESA G2
                            WHERE G1.CODIGO_EMPRESA = :empresa
                              AND ((:consolidar = 0 AND G2.CODIGO_EMPRESA = G1.CODIGO_EMPRESA)
                                OR (:consolidar <> 0 AND TRIM(G2.CGC) = TRIM(G1.CGC)
                                    AND TRIM(G2.INSCRICAO_ESTADUAL) = TRIM(G1.INSCRICAO_ESTADUAL))))
           AND V.DATA_SAIDA_ENTRADA >= TRUNC(:ini) AND V.DATA_SAIDA_ENTRADA < TRUNC(:fim) + 1 AND V.CFOP IS NOT NULL
           AND NVL(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
        UNION ALL
        SELECT V.ID_NOTA_FISCAL, LPAD(TRIM(V.CST_ICMS), 3, '0'), TRUNC(V.CFOP), NVL(V.ALIQUOTA_ICMS, 0),
               NVL(V.BASE_CALCULO_ICMS, 0), NVL(V.VALOR_ICMS, 0), 0
          FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V
         WHERE V.CODIGO_EMPRESA IN (SELECT G2.CODIGO_EMPRESA FROM OBRIX_FIS.EMPRESA G1, OBRIX_FIS.EMPRESA G2
                            WHERE G1.CODIGO_EMPRESA = :empresa
                              AND ((:consolidar = 0 AND G2.CODIGO_EMPRESA = G1.CODIGO_EMPRESA)
                                OR (:consolidar <> 0 AND TRIM(G2.CGC) = TRIM(G1.CGC)
                                    AND TRIM(G2.INSCRICAO_ESTADUAL) = TRIM(G1.INSCRICAO_ESTADUAL))))
           AND V.DATA_SAIDA_ENTRADA >= TRUNC(:ini) AND V.DATA_SAIDA_ENTRADA < TRUNC(:fim) + 1
           AND NVL(V.COD_SIT, '00') NOT IN ('02', '03', '04', '05')) X
 GROUP BY X.ID_NOTA_FISCAL, X.CST, X.CFOP, X.ALIQ
HAVING ABS(SUM(X.ICMS_EFD) - SUM(X.ICMS_GIA)) >= 0.005
 ORDER BY X.ID_NOTA_FISCAL, X.CST, X.CFOP, X.ALIQ
