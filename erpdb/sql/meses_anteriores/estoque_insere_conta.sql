/* The company's stock account (its inventory's COD_CTA), under the current assets, when the company
   has none of that classification yet. */
INSERT INTO OBRIX_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CLASSIFICACAO, DESCRICAO, GRUPO_CONTAS,
                                      CONTA_PAI, DATA_CADASTRO)
SELECT (SELECT NVL(MAX(C.CODIGO_CONTA_CONTABIL), 0) + 1 FROM OBRIX_FIS.CONTA_CONTABIL C), :empresa, :classificacao,
       :descricao, '01', (SELECT MIN(P.CODIGO_CONTA_CONTABIL) FROM OBRIX_FIS.CONTA_CONTABIL P
                           WHERE P.CLASSIFICACAO = '1.1' AND P.CODIGO_EMPRESA IS NULL),
       :cadastro
  FROM DUAL
 WHERE NOT EXISTS (SELECT 1
                     FROM OBRIX_FIS.CONTA_CONTABIL X
                    WHERE X.CODIGO_EMPRESA = :empresa
                      AND X.CLASSIFICACAO = :classificacao)
