UPDATE OBRIX_FIS.APURACAO_ICMS A
   SET VALOR_SAIDA = NVL((SELECT SUM(V.VALOR_ICMS)
                            FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
                           WHERE V.CODIGO_EMPRESA = A.CODIGO_EMPRESA
                             AND NVL(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
                             AND V.DATA_EMISSAO >= A.DATA_INICIAL
                             AND V.DATA_EMISSAO < A.DATA_FINAL + 1), 0),
       VALOR_ENTRADA = NVL((SELECT SUM(V.VALOR_ICMS)
                              FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V
                             WHERE V.CODIGO_EMPRESA = A.CODIGO_EMPRESA
                               AND NVL(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
                               AND OBRIX_FIS.DATA_ENTRADA_FISCAL(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) >= A.DATA_INICIAL
                               AND OBRIX_FIS.DATA_ENTRADA_FISCAL(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) < A.DATA_FINAL + 1), 0)
 WHERE A.ID_APURACAO_ICMS = :id
   AND A.DATA_FECHAMENTO IS NULL
