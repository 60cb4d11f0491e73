/* Q_RegistroE116: the obligations to pay of the assessment (:id_apuracao_icms): its own ICMS when
   something is due, and what E110 DEB_ESP holds, split by obligation as the assessment's summary
   sums it: the state fund lines paid outside the assessment (FEEF, FUNDERSUL: only an
   establishment of the fund's state has them) under their history's description and due date,
   the other lines paid outside it under their history, and the documents' special debits (C197,
   D197 with third character "7" and fourth "0") of the establishment group. Obligation and revenue
   codes from the book parameters, with the published defaults. The lines of each kind follow the
   text of their due date (day first). */
SELECT X.REG, X.COD_OR, X.VL_OR, X.DT_VCTO, X.COD_REC, X.NUM_PROC, X.IND_PROC, X.PROC, X.TXT_COMPL, X.MES_REF
  FROM (SELECT 1 ORDEM,
               'E116' REG,
               NVL(T.CODIGO_OBRIGACAO, ' ') COD_OR,
               A.IMPOSTO_RECOLHER VL_OR,
               A.DATA_VENCIMENTO_RECOLHER DT_VCTO,
               A.CODIGO_RECEITA_EFD COD_REC,
               ' ' NUM_PROC, ' ' IND_PROC, ' ' PROC, ' ' TXT_COMPL,
               TO_CHAR(A.DATA_FINAL, 'MMYYYY') MES_REF
          FROM OBRIX_FIS.APURACAO_ICMS A
          LEFT JOIN OBRIX_FIS.TABELA_OBRIGACAO_ICMS T ON T.ID_TABELA_OBRIGACAO_ICMS = A.ID_TABELA_OBRIGACAO_ICMS
         WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms
           AND NVL(A.IMPOSTO_RECOLHER, 0) > 0
        UNION ALL
        SELECT 2, 'E116',
               NVL((SELECT MIN(T.CODIGO_OBRIGACAO) FROM OBRIX_FIS.PARAMETRO_LIVROS P
                      JOIN OBRIX_FIS.TABELA_OBRIGACAO_ICMS T ON T.ID_TABELA_OBRIGACAO_ICMS = P.ID_TABELA_OBRIGACAO_FEEF
                     WHERE P.CODIGO_EMPRESA = A.CODIGO_EMPRESA), '090'),
               SUM(NVL(I.VALOR, 0)),
               NVL(MAX(I.DATA_VENCIMENTO), TRUNC(ADD_MONTHS(A.DATA_FINAL, 1), 'MM') + 4),
               NVL((SELECT MIN(P.CODIGO_RECEITA_FEEF) FROM OBRIX_FIS.PARAMETRO_LIVROS P
                     WHERE P.CODIGO_EMPRESA = A.CODIGO_EMPRESA), '9800'),
               ' ', ' ', ' ', MIN(H.DESCRICAO),
               TO_CHAR(A.DATA_FINAL, 'MMYYYY')
          FROM OBRIX_FIS.APURACAO_ICMS A
          JOIN OBRIX_FIS.APURACAO_ICMS_ITEM I ON I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
          JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
         WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms
           AND I.ORIGEM = 'F'
           AND H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0 AND NVL(H.EXTRA_APURACAO, 0) = 1
         GROUP BY A.CODIGO_EMPRESA, A.DATA_FINAL
        HAVING SUM(NVL(I.VALOR, 0)) > 0
        UNION ALL
        SELECT 3, 'E116',
               NVL((SELECT MIN(T.CODIGO_OBRIGACAO) FROM OBRIX_FIS.PARAMETRO_LIVROS P
                      JOIN OBRIX_FIS.TABELA_OBRIGACAO_ICMS T ON T.ID_TABELA_OBRIGACAO_ICMS = P.ID_TABELA_OBRIGACAO_FUNDERSUL
                     WHERE P.CODIGO_EMPRESA = A.CODIGO_EMPRESA), '090'),
               SUM(NVL(I.VALOR, 0)),
               I.DATA_VENCIMENTO,
               NVL((SELECT MIN(P.CODIGO_RECEITA_FUNDERSUL) FROM OBRIX_FIS.PARAMETRO_LIVROS P
                     WHERE P.CODIGO_EMPRESA = A.CODIGO_EMPRESA), '910'),
               ' ', ' ', ' ', MIN(H.DESCRICAO),
               TO_CHAR(A.DATA_FINAL, 'MMYYYY')
          FROM OBRIX_FIS.APURACAO_ICMS A
          JOIN OBRIX_FIS.APURACAO_ICMS_ITEM I ON I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
          JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
         WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms
           AND I.ORIGEM = 'U'
           AND NVL(H.ESTORNO, 0) = 0 AND NVL(H.EXTRA_APURACAO, 0) = 1
         GROUP BY A.CODIGO_EMPRESA, A.DATA_FINAL, I.DATA_VENCIMENTO
        HAVING SUM(NVL(I.VALOR, 0)) > 0
        UNION ALL
        SELECT 4, 'E116',
               NVL((SELECT MIN(T.CODIGO_OBRIGACAO) FROM OBRIX_FIS.PARAMETRO_LIVROS P
                      JOIN OBRIX_FIS.TABELA_OBRIGACAO_ICMS T ON T.ID_TABELA_OBRIGACAO_ICMS = P.ID_TABELA_OBRIGACAO_DIFAL
                     WHERE P.CODIGO_EMPRESA = A.CODIGO_EMPRESA), '090'),
               SUM(J.VL_ICMS),
               TRUNC(ADD_MONTHS(A.DATA_FINAL, 1), 'MM') + 9,
               NVL((SELECT MIN(P.CODIGO_RECEITA_DIFAL) FROM OBRIX_FIS.PARAMETRO_LIVROS P
                     WHERE P.CODIGO_EMPRESA = A.CODIGO_EMPRESA), '1141'),
               ' ', ' ', ' ', 'Diferencial de Aliquota',
               TO_CHAR(A.DATA_FINAL, 'MMYYYY')
          /* The documents of the run's companies (:chave_empresas), as E110 sums them. */
          FROM OBRIX_FIS.APURACAO_ICMS A
          JOIN OBRIX_FIS.V_AJUSTE_DOCUMENTO_ICMS J
            ON J.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
         WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms
           AND J.CLASSE = 'X'
           AND J.DATA_EFD >= TRUNC(A.DATA_INICIAL) AND J.DATA_EFD < TRUNC(A.DATA_FINAL) + 1
         GROUP BY A.CODIGO_EMPRESA, A.DATA_FINAL
        HAVING SUM(J.VL_ICMS) > 0
        UNION ALL
        SELECT 5, 'E116', '090',
               SUM(NVL(I.VALOR, 0)),
               NVL(NVL(MAX(I.DATA_VENCIMENTO), A.DATA_VENCIMENTO_RECOLHER), TRUNC(ADD_MONTHS(A.DATA_FINAL, 1), 'MM') + 9),
               NVL(A.CODIGO_RECEITA_EFD, ' '),
               ' ', ' ', ' ', MIN(H.DESCRICAO),
               TO_CHAR(A.DATA_FINAL, 'MMYYYY')
          FROM OBRIX_FIS.APURACAO_ICMS A
          JOIN OBRIX_FIS.APURACAO_ICMS_ITEM I ON I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
          JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
         WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms
           AND NVL(I.ORIGEM, 'M') = 'M'
           AND H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0 AND NVL(H.EXTRA_APURACAO, 0) = 1
         GROUP BY A.CODIGO_EMPRESA, A.DATA_FINAL, A.DATA_VENCIMENTO_RECOLHER, A.CODIGO_RECEITA_EFD, H.ID_HISTORICO_ICMS
        HAVING SUM(NVL(I.VALOR, 0)) > 0) X
 ORDER BY X.ORDEM, TO_CHAR(X.DT_VCTO, 'DDMMYYYY')
