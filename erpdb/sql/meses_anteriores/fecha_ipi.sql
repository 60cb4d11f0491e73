/* The IPI row of the period as the closing leaves it: debit and credit by the group's documents
   (the company's alone when :consolidar is 0; cancelled and denied ones apart), the period's IPI lines, the credit carried from the month
   before, the balances, the stamps of the ICMS row. */
UPDATE OBRIX_FIS.APURACAO_IPI
   SET (VALOR_SAIDA, VALOR_ENTRADA, ESTORNO_CREDITO, ESTORNO_DEBITO, SALDO_CREDOR_PERIODO_ANTERIOR, DEDUCAO,
        TOTAL_DEBITO, TOTAL_CREDITO, SALDO_DEVEDOR, IMPOSTO_RECOLHER, SALDO_CREDOR_TRANSPORTAR) =
       (SELECT B.SAIDAS, B.ENTRADAS, B.ESTORNOS_CREDITO, B.ESTORNOS_DEBITO, B.SALDO_ANTERIOR, B.DEDUCOES,
               B.DEBITOS, B.CREDITOS,
               GREATEST(B.DEBITOS - B.CREDITOS, 0),
               GREATEST(GREATEST(B.DEBITOS - B.CREDITOS, 0) - B.DEDUCOES, 0),
               GREATEST(B.CREDITOS - B.DEBITOS, 0)
          FROM (SELECT D.SAIDAS,
                       D.ENTRADAS,
                       L.ESTORNOS_CREDITO,
                       L.ESTORNOS_DEBITO,
                       NVL(ANT.SALDO, 0) SALDO_ANTERIOR,
                       L.DEDUCOES,
                       D.SAIDAS + L.OUTROS_DEBITOS + L.ESTORNOS_CREDITO DEBITOS,
                       D.ENTRADAS + L.OUTROS_CREDITOS + L.ESTORNOS_DEBITO + NVL(ANT.SALDO, 0) CREDITOS
                  FROM (SELECT (SELECT NVL(SUM(S.VLR_IPI_ITEM), 0)
                                  FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS S
                                 WHERE S.DATA_EMISSAO >= TRUNC(R.DATA_INICIAL)
                                   AND S.DATA_EMISSAO < TRUNC(R.DATA_FINAL) + 1
                                   AND S.CODIGO_EMPRESA IN (SELECT EST.CODIGO_EMPRESA FROM OBRIX_FIS.V_EMPRESA_ESTABELECIMENTO EST
                                                             WHERE EST.CODIGO_EMPRESA_BASE = R.CODIGO_EMPRESA AND EST.MESMO_ESTABELECIMENTO = 1
                                                             AND (:consolidar = 1 OR EST.CODIGO_EMPRESA = EST.CODIGO_EMPRESA_BASE))
                                   AND NVL(S.SITUACAO_NFE, 'A') NOT IN ('C', 'G')) SAIDAS,
                               (SELECT NVL(SUM(N.VLR_IPI_ITEM), 0)
                                  FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS N
                                 WHERE OBRIX_FIS.DATA_ENTRADA_FISCAL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) >= TRUNC(R.DATA_INICIAL)
                                   AND OBRIX_FIS.DATA_ENTRADA_FISCAL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) < TRUNC(R.DATA_FINAL) + 1
                                   AND N.CODIGO_EMPRESA IN (SELECT EST.CODIGO_EMPRESA FROM OBRIX_FIS.V_EMPRESA_ESTABELECIMENTO EST
                                                             WHERE EST.CODIGO_EMPRESA_BASE = R.CODIGO_EMPRESA AND EST.MESMO_ESTABELECIMENTO = 1
                                                             AND (:consolidar = 1 OR EST.CODIGO_EMPRESA = EST.CODIGO_EMPRESA_BASE))
                                   AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')) ENTRADAS
                          FROM OBRIX_FIS.APURACAO_ICMS R
                         WHERE R.ID_APURACAO_ICMS = :id) D,
                       (SELECT NVL(SUM(CASE WHEN H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0 THEN I.VALOR ELSE 0 END), 0)
                                 OUTROS_DEBITOS,
                               NVL(SUM(CASE WHEN H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 0 THEN I.VALOR ELSE 0 END), 0)
                                 OUTROS_CREDITOS,
                               NVL(SUM(CASE WHEN H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 1 THEN I.VALOR ELSE 0 END), 0)
                                 ESTORNOS_CREDITO,
                               NVL(SUM(CASE WHEN H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 1 THEN I.VALOR ELSE 0 END), 0)
                                 ESTORNOS_DEBITO,
                               NVL(SUM(CASE WHEN H.TIPO = 'E' AND NVL(H.ESTORNO, 0) = 0 THEN I.VALOR ELSE 0 END), 0)
                                 DEDUCOES
                          FROM OBRIX_FIS.APURACAO_IPI_ITEM I
                          JOIN OBRIX_FIS.HISTORICO_IPI H ON H.ID_HISTORICO_IPI = I.ID_HISTORICO_IPI
                         WHERE I.ID_APURACAO_IPI = :id) L,
                       (SELECT MAX(NVL(P.SALDO_CREDOR_TRANSPORTAR, 0)) SALDO
                          FROM OBRIX_FIS.APURACAO_IPI P, OBRIX_FIS.APURACAO_ICMS A, OBRIX_FIS.APURACAO_ICMS R
                         WHERE R.ID_APURACAO_ICMS = :id
                           AND A.ID_APURACAO_ICMS = P.ID_APURACAO_IPI
                           AND A.CODIGO_EMPRESA = R.CODIGO_EMPRESA
                           AND A.TIPO = 'P'
                           AND TRUNC(A.DATA_INICIAL) = TRUNC(ADD_MONTHS(R.DATA_INICIAL, -1))) ANT) B),
       USUARIO_APURACAO = 'OBRIX',
       DATA_APURACAO = DATA_FINAL + 3,
       USUARIO_FECHAMENTO = 'OBRIX',
       DATA_FECHAMENTO = DATA_FINAL + 5
 WHERE ID_APURACAO_IPI = :id
