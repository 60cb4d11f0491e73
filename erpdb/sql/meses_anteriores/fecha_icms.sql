/* The own-operations ICMS row as the closing leaves it: the balances of the summary, from the
   debit and credit by documents the calculation stored, the period's lines by their history
   (other debits and credits, reversals, deductions; amounts outside the assessment apart), the
   document adjustments of the establishment group (the company's alone when :consolidar is 0) by
   their class (debits, credits, deductions and special debits; those of the documents
   :nota_de to :nota_ate, the range that holds every document of the period) and the credit carried from the
   month before; the special debits paid outside the assessment (its lines so marked and the
   documents' special debits); the payment data of the own ICMS (obligation "000", revenue 100013, due on the
   9th of the next month), the calculation's and the closing's stamps. */
UPDATE OBRIX_FIS.APURACAO_ICMS
   SET (TOTAL_DEBITO, TOTAL_CREDITO, ESTORNO_CREDITO, ESTORNO_DEBITO, SALDO_CREDOR_PERIODO_ANTERIOR,
        DEDUCAO, SALDO_DEVEDOR, IMPOSTO_RECOLHER, SALDO_CREDOR_TRANSPORTAR, DEBITO_ESPECIAL) =
       (SELECT B.DEBITOS,
               B.CREDITOS,
               B.ESTORNOS_CREDITO,
               B.ESTORNOS_DEBITO,
               B.SALDO_ANTERIOR,
               B.DEDUCOES,
               GREATEST(B.DEBITOS - B.CREDITOS, 0),
               GREATEST(GREATEST(B.DEBITOS - B.CREDITOS, 0) - B.DEDUCOES, 0),
               GREATEST(B.CREDITOS - B.DEBITOS, 0),
               B.ESPECIAIS
          FROM (SELECT NVL(A.VALOR_SAIDA, 0) + L.OUTROS_DEBITOS + AJ.DEBITOS + L.ESTORNOS_CREDITO DEBITOS,
                       NVL(A.VALOR_ENTRADA, 0) + L.OUTROS_CREDITOS + AJ.CREDITOS + L.ESTORNOS_DEBITO
                     + NVL(ANT.SALDO, 0) CREDITOS,
                       L.ESTORNOS_CREDITO,
                       L.ESTORNOS_DEBITO,
                       NVL(ANT.SALDO, 0) SALDO_ANTERIOR,
                       L.DEDUCOES + AJ.DEDUCOES DEDUCOES,
                       L.EXTRA + AJ.ESPECIAIS ESPECIAIS
                  FROM OBRIX_FIS.APURACAO_ICMS A,
                       (SELECT NVL(SUM(CASE WHEN H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0 AND NVL(I.ORIGEM, 'M') <> 'F'
                                             AND NVL(H.EXTRA_APURACAO, 0) = 0 THEN I.VALOR ELSE 0 END), 0) OUTROS_DEBITOS,
                               NVL(SUM(CASE WHEN H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 0 THEN I.VALOR ELSE 0 END), 0)
                                 OUTROS_CREDITOS,
                               NVL(SUM(CASE WHEN H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 1 THEN I.VALOR ELSE 0 END), 0)
                                 ESTORNOS_CREDITO,
                               NVL(SUM(CASE WHEN H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 1 THEN I.VALOR ELSE 0 END), 0)
                                 ESTORNOS_DEBITO,
                               NVL(SUM(CASE WHEN H.TIPO = 'E' AND NVL(H.ESTORNO, 0) = 0 AND I.ORIGEM IS NOT NULL
                                             AND I.ORIGEM <> 'U' THEN I.VALOR ELSE 0 END), 0) DEDUCOES,
                               NVL(SUM(CASE WHEN (H.TIPO = 'D' OR I.ORIGEM = 'U') AND NVL(H.ESTORNO, 0) = 0
                                             AND NVL(H.EXTRA_APURACAO, 0) = 1 THEN I.VALOR ELSE 0 END), 0) EXTRA
                          FROM OBRIX_FIS.APURACAO_ICMS_ITEM I
                          JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
                         WHERE I.ID_APURACAO_ICMS = :id
                           AND I.ID_APURACAO_ICMS_ITEM_PARCIAL IS NULL) L,
                       (SELECT NVL(SUM(CASE WHEN J.CLASSE = 'D' THEN J.VL_ICMS ELSE 0 END), 0) DEBITOS,
                               NVL(SUM(CASE WHEN J.CLASSE = 'C' THEN J.VL_ICMS ELSE 0 END), 0) CREDITOS,
                               NVL(SUM(CASE WHEN J.CLASSE = 'E' THEN J.VL_ICMS ELSE 0 END), 0) DEDUCOES,
                               NVL(SUM(CASE WHEN J.CLASSE = 'X' THEN J.VL_ICMS ELSE 0 END), 0) ESPECIAIS
                          FROM OBRIX_FIS.V_AJUSTE_DOCUMENTO_ICMS J, OBRIX_FIS.APURACAO_ICMS R
                         WHERE R.ID_APURACAO_ICMS = :id
                           AND J.ID_NOTA_FISCAL BETWEEN :nota_de AND :nota_ate
                           AND J.DATA_EFD >= TRUNC(R.DATA_INICIAL) AND J.DATA_EFD < TRUNC(R.DATA_FINAL) + 1
                           AND J.CODIGO_EMPRESA IN (SELECT EST.CODIGO_EMPRESA FROM OBRIX_FIS.V_EMPRESA_ESTABELECIMENTO EST
                                                     WHERE EST.CODIGO_EMPRESA_BASE = R.CODIGO_EMPRESA AND EST.MESMO_ESTABELECIMENTO = 1
                                                     AND (:consolidar = 1 OR EST.CODIGO_EMPRESA = EST.CODIGO_EMPRESA_BASE))
                           AND (J.ORIGEM <> 'CP' OR NVL(R.GERA_REGISTRO_C197, 0) = 1)) AJ,
                       (SELECT MAX(NVL(P.SALDO_CREDOR_TRANSPORTAR, 0)) SALDO
                          FROM OBRIX_FIS.APURACAO_ICMS P, OBRIX_FIS.APURACAO_ICMS R
                         WHERE R.ID_APURACAO_ICMS = :id
                           AND P.CODIGO_EMPRESA = R.CODIGO_EMPRESA
                           AND P.TIPO = 'P'
                           AND TRUNC(P.DATA_INICIAL) = TRUNC(ADD_MONTHS(R.DATA_INICIAL, -1))) ANT
                 WHERE A.ID_APURACAO_ICMS = :id) B),
       ID_TABELA_OBRIGACAO_ICMS = (SELECT MIN(T.ID_TABELA_OBRIGACAO_ICMS)
                                     FROM OBRIX_FIS.TABELA_OBRIGACAO_ICMS T
                                    WHERE T.CODIGO_OBRIGACAO = '000'),
       CODIGO_RECEITA_EFD = '100013',
       DATA_VENCIMENTO_RECOLHER = ADD_MONTHS(TRUNC(DATA_INICIAL, 'MM'), 1) + 8,
       USUARIO_APURACAO = 'OBRIX',
       DATA_APURACAO = DATA_FINAL + 3,
       USUARIO_FECHAMENTO = 'OBRIX',
       DATA_FECHAMENTO = DATA_FINAL + 5
 WHERE ID_APURACAO_ICMS = :id
