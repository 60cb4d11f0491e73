/* DIME record 50: outgoing documents of the establishment issued in the month, by state, to
   non-contributors (natural persons, foreign entities, exempt registrations) and to
   contributors. The state of a note is, in this order: that of the cooperative's rural property
   the note names; that of the rural property of the first point-of-sale sale (lowest key) the
   note documents; the participant's. */
SELECT X.SIGLA_ESTADO,
       SUM(CASE WHEN X.NAO_CONTRIBUINTE = 1 THEN X.VALOR_CONTABIL ELSE 0 END) VALOR_CONTABIL_NAO_CONTR,
       SUM(CASE WHEN X.NAO_CONTRIBUINTE = 1 THEN 0 ELSE X.VALOR_CONTABIL END) VALOR_CONTABIL_CONTR,
       SUM(CASE WHEN X.NAO_CONTRIBUINTE = 1 THEN X.BASE_CALCULO ELSE 0 END) BASE_CALCULO_NAO_CONTR,
       SUM(CASE WHEN X.NAO_CONTRIBUINTE = 1 THEN 0 ELSE X.BASE_CALCULO END) BASE_CALCULO_CONTR,
       SUM(X.ISENTAS) + SUM(X.OUTRAS) OUTRAS,
       SUM(X.ICMS_ST) ICMSST
  FROM (SELECT NVL(PRN.UF,
                   NVL((SELECT PRV.UF
                          FROM OBRIX_FIN.VENDA_PDV_NOTA VN
                          JOIN OBRIX_FIN.VENDA_PDV VP ON VP.SEQUENCIAL_VENDA_PDV = VN.SEQUENCIAL_VENDA_PDV
                          JOIN OBRIX_COOP.PROPRIEDADE_RURAL PRV ON PRV.ID_PROPRIEDADE_RURAL = VP.ID_PROPRIEDADE_RURAL
                         WHERE VN.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA
                           AND VP.SEQUENCIAL_VENDA_PDV =
                               (SELECT MIN(VP2.SEQUENCIAL_VENDA_PDV)
                                  FROM OBRIX_FIN.VENDA_PDV_NOTA VN2
                                  JOIN OBRIX_FIN.VENDA_PDV VP2 ON VP2.SEQUENCIAL_VENDA_PDV = VN2.SEQUENCIAL_VENDA_PDV
                                  JOIN OBRIX_COOP.PROPRIEDADE_RURAL PR2 ON PR2.ID_PROPRIEDADE_RURAL = VP2.ID_PROPRIEDADE_RURAL
                                 WHERE VN2.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA)),
                       V.UF)) SIGLA_ESTADO,
               CASE WHEN V.TIPO_ENTIDADE IN ('F', 'E') OR UPPER(EN.INSCRICAO_ESTADUAL) LIKE 'I%'
                    THEN 1 ELSE 0 END NAO_CONTRIBUINTE,
               NVL(V.VALOR_CONTABIL, 0) VALOR_CONTABIL,
               NVL(V.BASE_CALCULO_ICMS, 0) BASE_CALCULO,
               NVL(V.VALOR_ICMS_ISENTAS, 0) ISENTAS,
               NVL(V.VALOR_ICMS_OUTRAS, 0) OUTRAS,
               NVL(V.VALOR_ICMS_ST, 0) ICMS_ST
          FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
          JOIN OBRIX_MAT.NOTA_SAIDA NS ON NS.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL
          LEFT JOIN OBRIX_COOP.PROPRIEDADE_RURAL PRN ON PRN.ID_PROPRIEDADE_RURAL = NS.ID_PROPRIEDADE_RURAL
          LEFT JOIN OBRIX_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = V.ID_ENTIDADE
         WHERE V.CODIGO_EMPRESA IN (SELECT E.CODIGO_EMPRESA
                                      FROM OBRIX_FIS.EMPRESA E, OBRIX_FIS.EMPRESA B
                                     WHERE B.CODIGO_EMPRESA = :CODIGO_EMPRESA
                                       AND (E.CODIGO_EMPRESA = B.CODIGO_EMPRESA
                                            OR (TRIM(E.CGC) = TRIM(B.CGC) AND TRIM(E.INSCRICAO_ESTADUAL) = TRIM(B.INSCRICAO_ESTADUAL))))
           AND NVL(V.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
           AND NVL(V.ISENTA_VALOR_CONTABIL, 0) <> 1
           AND V.DATA_EMISSAO >= :INICIO
           AND V.DATA_EMISSAO < :FIM) X
 GROUP BY X.SIGLA_ESTADO
 ORDER BY 1
