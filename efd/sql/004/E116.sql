/* Q_RegistroE116 of the first generation: what the principal assessment (:id_apuracao_principal)
   has to pay, when something is (guides 2.0.0 to 2.0.7, E116 field 03: the sum of VL_OR is E110's
   VL_ICMS_RECOLHER plus DEB_ESP): E110's ICMS to pay plus the special debits of its E111 lines, as
   OBRIX_FIS.V_EFD_APURACAO_PRIMEIRA computes them for E110, with the assessment's obligation code
   (default "000", own operations), due date and revenue code; then the notes' special debits of
   their C197 lines (the rate differential of the entries, OBRIX_FIS.V_AJUSTE_DOCUMENTO_ICMS class
   "X", of the notes whose C195 carries them, as E110 sums them) under the obligation and revenue
   code of the book parameters' rate differential, as the later codes write it (defaults "090" and
   "1141"), due on the 10th of the next month. MES_REF the period's month. Layouts "003" and "002"
   read this statement too: their E116 ends with TXT_COMPL, so the file takes the fields their
   table has and MES_REF is not written. */
SELECT X.REG, X.COD_OR, X.VL_OR, X.DT_VCTO, X.COD_REC, X.NUM_PROC, X.IND_PROC, X.PROC, X.TXT_COMPL, X.MES_REF
  FROM (SELECT 1 ORDEM,
               'E116' REG,
               NVL(TRIM(T.CODIGO_OBRIGACAO), '000') COD_OR,
               V.RECOLHER + V.DEB_ESP VL_OR,
               NVL(A.DATA_VENCIMENTO_RECOLHER, A.DATA_FINAL) DT_VCTO,
               NVL(TRIM(A.CODIGO_RECEITA_EFD), ' ') COD_REC,
               ' ' NUM_PROC,
               ' ' IND_PROC,
               ' ' PROC,
               ' ' TXT_COMPL,
               TO_CHAR(A.DATA_FINAL, 'MMYYYY') MES_REF
          FROM OBRIX_FIS.APURACAO_ICMS A
          JOIN OBRIX_FIS.V_EFD_APURACAO_PRIMEIRA V ON V.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
          LEFT JOIN OBRIX_FIS.TABELA_OBRIGACAO_ICMS T ON T.ID_TABELA_OBRIGACAO_ICMS = A.ID_TABELA_OBRIGACAO_ICMS
         WHERE A.ID_APURACAO_ICMS = :id_apuracao_principal
           AND V.RECOLHER + V.DEB_ESP > 0
        UNION ALL
        SELECT 2, 'E116',
               NVL((SELECT MIN(T.CODIGO_OBRIGACAO) FROM OBRIX_FIS.PARAMETRO_LIVROS P
                      JOIN OBRIX_FIS.TABELA_OBRIGACAO_ICMS T ON T.ID_TABELA_OBRIGACAO_ICMS = P.ID_TABELA_OBRIGACAO_DIFAL
                     WHERE P.CODIGO_EMPRESA = A.CODIGO_EMPRESA), '090'),
               SUM(J.VL_ICMS),
               TRUNC(ADD_MONTHS(A.DATA_FINAL, 1), 'MM') + 9,
               NVL((SELECT MIN(P.CODIGO_RECEITA_DIFAL) FROM OBRIX_FIS.PARAMETRO_LIVROS P
                     WHERE P.CODIGO_EMPRESA = A.CODIGO_EMPRESA), '1141'),
               ' ', ' ', ' ', 'Diferencial de Aliquota',
               TO_CHAR(A.DATA_FINAL, 'MMYYYY')
          FROM OBRIX_FIS.APURACAO_ICMS A
          JOIN OBRIX_FIS.V_AJUSTE_DOCUMENTO_ICMS J
            ON J.ID_NOTA_FISCAL IN (SELECT B.ID_NOTA_FISCAL FROM OBRIX_FIS.V_EFD_OBSERVACAO_PRIMEIRA B
                                     WHERE B.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                                       AND B.DATA_EFD >= :data_inicial AND B.DATA_EFD < TRUNC(:data_final) + 1
                                       AND B.ORDEM_OBS = 1)
         WHERE A.ID_APURACAO_ICMS = :id_apuracao_principal
           AND J.CLASSE = 'X'
         GROUP BY A.CODIGO_EMPRESA, A.DATA_FINAL
        HAVING SUM(J.VL_ICMS) > 0) X
 ORDER BY X.ORDEM
