/* The CAT 66 adjustments of the assessment on the documents of one side, replaced by a new run. */
DELETE FROM OBRIX_NFE.NOTA_FISCAL_AJUSTE
 WHERE ID_APURACAO_ICMS = :id
   AND ID_NOTA_FISCAL IN (SELECT V.ID_NOTA_FISCAL FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V
                           WHERE V.CODIGO_EMPRESA IN (SELECT G2.CODIGO_EMPRESA FROM OBRIX_FIS.EMPRESA G1, OBRIX_FIS.EMPRESA G2
                            WHERE G1.CODIGO_EMPRESA = :empresa
                              AND ((:consolidar = 0 AND G2.CODIGO_EMPRESA = G1.CODIGO_EMPRESA)
                                OR (:consolidar <> 0 AND TRIM(G2.CGC) = TRIM(G1.CGC)
                                    AND TRIM(G2.INSCRICAO_ESTADUAL) = TRIM(G1.INSCRICAO_ESTADUAL)))))
