/* GIA SP, record 30 (DIPAM-B): per DIPAM code and GIA municipality of São Paulo, the
   total of the fiscal notes of each set; a note counts once per code.
   11 purchases from rural producers (a third party's note that names a rural property, or
   whose partner has one in the register of rural properties), at the city of the document's
   partner (0210: the rural property's city when the note names a property that has one; a
   note without it keeps the partner's city; producers of person type "A" or "C" left out), 23 transport services (freight with
   a freight note: the collection city; a transport document of species "CTR" named by
   a freight row without a freight note: that row's collection city (a note reached both
   ways counts once); CT-e: the city where the service began, else
   the partner's; 0210 also every transport note of SP), 25 electric energy (0210). */
SELECT X.COD_DIP, X.CODIGO_GIA, MAX(X.NOME_MUNICIPIO) NOME_MUNICIPIO, SUM(NVL(X.VALOR_TOTAL, 0)) VALOR
  FROM (SELECT N.COD_DIP, N.ID_NOTA_FISCAL, MAX(N.UF) UF, MAX(N.NOME_MUNICIPIO) NOME_MUNICIPIO,
               MAX(N.CODIGO_GIA) CODIGO_GIA, MAX(N.VALOR_TOTAL) VALOR_TOTAL
          FROM (SELECT '11' COD_DIP, D.ID_NOTA_FISCAL,
                       NVL(CP.UF, D.UF) UF, NVL(CP.NOME, D.NOME_MUNICIPIO) NOME_MUNICIPIO,
                       NVL(CP.CODIGO_GIA, D.CODIGO_GIA) CODIGO_GIA, D.VALOR_TOTAL
                  FROM OBRIX_FIS.V_DOCUMENTO_DECLARACAO D
                  LEFT JOIN OBRIX_MAT.NOTA_ENTRADA NE ON NE.SEQUENCIAL_NOTA_ENTRADA = D.SEQUENCIAL_NOTA
                  LEFT JOIN OBRIX_PEC.PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = NE.ID_PROPRIEDADE_RURAL
                  LEFT JOIN OBRIX_FIN.CIDADE CP ON CP.ID_CIDADE = PR.ID_CIDADE AND :VERSAO_0210 = 1
                  LEFT JOIN OBRIX_VEN.ENTIDADE PE ON PE.ID_ENTIDADE = D.ID_ENTIDADE
                 WHERE D.CODIGO_EMPRESA IN (SELECT K.NUMERO FROM OBRIX.CLAUSULA_IN K WHERE K.CHAVE = :CHAVE_EMPRESAS)
                   AND D.DIRECAO = 'E'
                   AND D.DATA_DOCUMENTO >= :DATA_INICIAL AND D.DATA_DOCUMENTO < TRUNC(:DATA_FINAL) + 1
                   AND NVL(D.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
                   AND D.ORIGEM = 'FE'
                   AND (NE.ID_PROPRIEDADE_RURAL IS NOT NULL
                        OR EXISTS (SELECT 1 FROM OBRIX_PEC.PROPRIEDADE_RURAL R WHERE R.ID_ENTIDADE = D.ID_ENTIDADE))
                   AND (:VERSAO_0210 = 0 OR NVL(PE.TIPO, 'J') NOT IN ('A', 'C'))
                UNION ALL
                SELECT '23', D.ID_NOTA_FISCAL, C.UF, C.NOME, C.CODIGO_GIA, D.VALOR_TOTAL
                  FROM OBRIX_PEC.FRETE_CTRC F
                  JOIN OBRIX_FIS.V_DOCUMENTO_DECLARACAO D
                    ON D.DIRECAO = 'S' AND D.SEQUENCIAL_NOTA = F.SEQUENCIAL_NOTA_SAIDA_FRETE
                  JOIN OBRIX_FIN.CIDADE C ON C.ID_CIDADE = F.ID_CIDADE_COLETA
                 WHERE D.CODIGO_EMPRESA IN (SELECT K.NUMERO FROM OBRIX.CLAUSULA_IN K WHERE K.CHAVE = :CHAVE_EMPRESAS)
                   AND D.DATA_DOCUMENTO >= :DATA_INICIAL AND D.DATA_DOCUMENTO < TRUNC(:DATA_FINAL) + 1
                   AND D.SITUACAO_NFE IN ('D', 'A')
                   AND (D.CFOP_CHAVE BETWEEN 5351 AND 5399 OR D.CFOP_CHAVE BETWEEN 6351 AND 6399)
                   AND C.CODIGO_GIA IS NOT NULL
                UNION ALL
                SELECT '23', D.ID_NOTA_FISCAL, C.UF, C.NOME, C.CODIGO_GIA, D.VALOR_TOTAL
                  FROM OBRIX_FIS.V_DOCUMENTO_DECLARACAO D
                  JOIN OBRIX_PEC.FRETE_CTRC F ON F.NUMERO_CTRC = D.DOCUMENTO
                  JOIN OBRIX_FIN.CIDADE C ON C.ID_CIDADE = F.ID_CIDADE_COLETA
                 WHERE D.CODIGO_EMPRESA IN (SELECT K.NUMERO FROM OBRIX.CLAUSULA_IN K WHERE K.CHAVE = :CHAVE_EMPRESAS)
                   AND D.DIRECAO = 'S'
                   AND D.DATA_DOCUMENTO >= :DATA_INICIAL AND D.DATA_DOCUMENTO < TRUNC(:DATA_FINAL) + 1
                   AND UPPER(D.ESPECIE) = 'CTR'
                   AND D.SITUACAO_NFE IN ('D', 'A')
                   AND (D.CFOP_CHAVE BETWEEN 5351 AND 5399 OR D.CFOP_CHAVE BETWEEN 6351 AND 6399)
                   AND NVL(F.VALOR_TOTAL, 1) > 0
                   AND C.CODIGO_GIA IS NOT NULL
                   AND NOT EXISTS (SELECT 1 FROM OBRIX_MAT.NOTA_SAIDA NS
                                    WHERE NS.SEQUENCIAL_NOTA_SAIDA = F.SEQUENCIAL_NOTA_SAIDA_FRETE)
                UNION ALL
                SELECT '23', D.ID_NOTA_FISCAL, NVL(CI.UF, D.UF), NVL(CI.NOME, D.NOME_MUNICIPIO),
                       CASE WHEN CI.ID_CIDADE IS NULL THEN D.CODIGO_GIA ELSE CI.CODIGO_GIA END, D.VALOR_TOTAL
                  FROM OBRIX_FIS.V_DOCUMENTO_DECLARACAO D
                  JOIN OBRIX_FIS.CTE T ON T.SEQUENCIAL_NOTA_SAIDA = D.SEQUENCIAL_NOTA
                  LEFT JOIN OBRIX_FIN.CIDADE CI ON CI.ID_CIDADE = T.ID_CIDADE_INICIO_PRESTACAO
                 WHERE D.CODIGO_EMPRESA IN (SELECT K.NUMERO FROM OBRIX.CLAUSULA_IN K WHERE K.CHAVE = :CHAVE_EMPRESAS)
                   AND D.DIRECAO = 'S'
                   AND D.DATA_DOCUMENTO >= :DATA_INICIAL AND D.DATA_DOCUMENTO < TRUNC(:DATA_FINAL) + 1
                   AND D.SITUACAO_NFE IN ('D', 'A')
                   AND (D.CFOP_CHAVE BETWEEN 5351 AND 5399 OR D.CFOP_CHAVE BETWEEN 6351 AND 6399)
                UNION ALL
                SELECT '23', D.ID_NOTA_FISCAL,
                       CASE WHEN D.UF = 'SP' THEN D.UF ELSE D.UF_EMPRESA END,
                       CASE WHEN D.UF = 'SP' THEN D.NOME_MUNICIPIO ELSE CE.NOME END,
                       CASE WHEN D.UF = 'SP' THEN D.CODIGO_GIA ELSE CE.CODIGO_GIA END, D.VALOR_TOTAL
                  FROM OBRIX_FIS.V_DOCUMENTO_DECLARACAO D
                  JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = D.CODIGO_EMPRESA
                  LEFT JOIN OBRIX_FIN.CEP P ON REPLACE(P.CEP, '-', '') = REPLACE(E.CEP, '-', '')
                  LEFT JOIN OBRIX_FIN.CIDADE CE ON CE.ID_CIDADE = P.ID_CIDADE
                 WHERE :VERSAO_0210 = 1
                   AND D.CODIGO_EMPRESA IN (SELECT K.NUMERO FROM OBRIX.CLAUSULA_IN K WHERE K.CHAVE = :CHAVE_EMPRESAS)
                   AND D.DIRECAO = 'S'
                   AND D.DATA_DOCUMENTO >= :DATA_INICIAL AND D.DATA_DOCUMENTO < TRUNC(:DATA_FINAL) + 1
                   AND D.SITUACAO_NFE IN ('D', 'A')
                   AND (D.CFOP_CHAVE BETWEEN 5351 AND 5399 OR D.CFOP_CHAVE BETWEEN 6351 AND 6399)
                   AND (D.UF = 'SP' OR D.UF_EMPRESA = 'SP')
                UNION ALL
                SELECT '25', D.ID_NOTA_FISCAL, D.UF, D.NOME_MUNICIPIO, D.CODIGO_GIA, D.VALOR_TOTAL
                  FROM OBRIX_FIS.V_DOCUMENTO_DECLARACAO D
                 WHERE :VERSAO_0210 = 1
                   AND D.CODIGO_EMPRESA IN (SELECT K.NUMERO FROM OBRIX.CLAUSULA_IN K WHERE K.CHAVE = :CHAVE_EMPRESAS)
                   AND D.DIRECAO = 'S'
                   AND D.DATA_DOCUMENTO >= :DATA_INICIAL AND D.DATA_DOCUMENTO < TRUNC(:DATA_FINAL) + 1
                   AND D.SITUACAO_NFE IN ('D', 'A')
                   AND (SUBSTR(TO_CHAR(D.CFOP_CHAVE), 1, 3) IN ('542', '543', '544', '545', '546', '641', '642',
                                                                '643', '644', '645', '646')
                        OR D.CFOP_CHAVE IN (5153, 6153, 5251, 5299, 6251, 6299, 7251, 7299))) N
         GROUP BY N.COD_DIP, N.ID_NOTA_FISCAL) X
 WHERE X.UF = 'SP'
 GROUP BY X.COD_DIP, X.CODIGO_GIA
 ORDER BY X.COD_DIP, X.CODIGO_GIA
