/* GIA MT, Anexo I: the period's freight notes of the company (status "A") whose
   service began in a city with a GIA code of a state of region "DE": freight with a
   freight note by its collection city, CT-e by the partner's city; each note once,
   summed per municipality. */
SELECT X.CODIGO_GIA, SUM(NVL(X.VALOR_TOTAL, 0)) VALOR
  FROM (SELECT N.ID_NOTA_FISCAL, MAX(N.CODIGO_GIA) CODIGO_GIA, MAX(N.VALOR_TOTAL) VALOR_TOTAL
          FROM (SELECT D.ID_NOTA_FISCAL, C.CODIGO_GIA, D.VALOR_TOTAL
                  FROM OBRIX_PEC.FRETE_CTRC F
                  JOIN OBRIX_FIS.V_DOCUMENTO_DECLARACAO D
                    ON D.DIRECAO = 'S' AND D.SEQUENCIAL_NOTA = F.SEQUENCIAL_NOTA_SAIDA_FRETE
                  JOIN OBRIX_FIN.CIDADE C ON C.ID_CIDADE = F.ID_CIDADE_COLETA
                  JOIN OBRIX_MAT.ESTADO ES ON ES.UF = C.UF
                 WHERE D.CODIGO_EMPRESA IN (SELECT K.NUMERO FROM OBRIX.CLAUSULA_IN K WHERE K.CHAVE = :CHAVE_EMPRESAS)
                   AND D.DATA_DOCUMENTO >= :DATA_INICIAL AND D.DATA_DOCUMENTO < TRUNC(:DATA_FINAL) + 1
                   AND D.SITUACAO_NFE = 'A'
                   AND C.CODIGO_GIA IS NOT NULL
                   AND ES.CODIGO_REGIAO_UF = 'DE'
                UNION ALL
                SELECT D.ID_NOTA_FISCAL, D.CODIGO_GIA, D.VALOR_TOTAL
                  FROM OBRIX_FIS.V_DOCUMENTO_DECLARACAO D
                  JOIN OBRIX_FIS.CTE T ON T.SEQUENCIAL_NOTA_SAIDA = D.SEQUENCIAL_NOTA
                  JOIN OBRIX_MAT.ESTADO ES ON ES.UF = D.UF
                 WHERE D.CODIGO_EMPRESA IN (SELECT K.NUMERO FROM OBRIX.CLAUSULA_IN K WHERE K.CHAVE = :CHAVE_EMPRESAS)
                   AND D.DIRECAO = 'S'
                   AND D.DATA_DOCUMENTO >= :DATA_INICIAL AND D.DATA_DOCUMENTO < TRUNC(:DATA_FINAL) + 1
                   AND D.SITUACAO_NFE = 'A'
                   AND D.CODIGO_GIA IS NOT NULL
                   AND ES.CODIGO_REGIAO_UF = 'DE') N
         GROUP BY N.ID_NOTA_FISCAL) X
 GROUP BY X.CODIGO_GIA
 ORDER BY X.CODIGO_GIA
