SELECT B.*,
       B.VALOR_IMPOSTO_ICMS_DEBITO + B.OUTROS_DEBITOS_ICMS + B.ESTORNOS_CREDITO_ICMS TOTAL_DEBITO_IMPOSTO_ICMS,
       B.VALOR_IMPOSTO_ICMS_CREDITO + B.OUTROS_CREDITO_ICMS + B.ESTORNOS_DEBITO_ICMS SUBTOTAL_ICMS,
       B.VALOR_IMPOSTO_ICMS_CREDITO + B.OUTROS_CREDITO_ICMS + B.ESTORNOS_DEBITO_ICMS + B.SALDO_CREDOR_ICMS
         TOTAL_CREDITO_IMPOSTO_ICMS,
       GREATEST(B.RES_ICMS, 0) SALDO_DEVEDOR_ICMS,
       GREATEST(-B.RES_ICMS, 0) SALDOCR_TRANS_SEGUINTE_ICMS,
       GREATEST(GREATEST(B.RES_ICMS, 0) - B.DEDUCAO_ICMS, 0) IMPOSTO_RECOLHER_ICMS,
       0 DEVOLUCAO_ICMS,
       B.VALOR_IMPOSTO_IPI_DEBITO + B.OUTROS_DEBITOS_IPI + B.ESTORNOS_CREDITO_IPI TOTAL_DEBITO_IMPOSTO_IPI,
       B.VALOR_IMPOSTO_IPI_CREDITO + B.OUTROS_CREDITO_IPI + B.ESTORNOS_DEBITO_IPI SUBTOTAL_IPI,
       B.VALOR_IMPOSTO_IPI_CREDITO + B.OUTROS_CREDITO_IPI + B.ESTORNOS_DEBITO_IPI + B.SALDO_CREDOR_IPI
         TOTAL_CREDITO_IMPOSTO_IPI,
       GREATEST(B.RES_IPI, 0) SALDO_DEVEDOR_IPI,
       GREATEST(-B.RES_IPI, 0) SALDOCR_TRANS_SEGUINTE_IPI,
       GREATEST(GREATEST(B.RES_IPI, 0) - B.DEDUCAO_IPI, 0) IMPOSTO_RECOLHER_IPI,
       0 DEVOLUCAO_IPI
  FROM (SELECT C.*,
               (C.VALOR_IMPOSTO_ICMS_DEBITO + C.OUTROS_DEBITOS_ICMS + C.ESTORNOS_CREDITO_ICMS)
             - (C.VALOR_IMPOSTO_ICMS_CREDITO + C.OUTROS_CREDITO_ICMS + C.ESTORNOS_DEBITO_ICMS + C.SALDO_CREDOR_ICMS)
                 RES_ICMS,
               (C.VALOR_IMPOSTO_IPI_DEBITO + C.OUTROS_DEBITOS_IPI + C.ESTORNOS_CREDITO_IPI)
             - (C.VALOR_IMPOSTO_IPI_CREDITO + C.OUTROS_CREDITO_IPI + C.ESTORNOS_DEBITO_IPI + C.SALDO_CREDOR_IPI)
                 RES_IPI
          /* Each source of the month is read once, in a one-row aggregate of its own, and the
             figures are taken from those rows: the outgoing and the incoming documents of the
             establishment group (cancelled and denied ones left out), the period's ICMS and IPI
             lines (its partials' too) by class, the credits carried from the month before, and
             the adjustments of the documents. */
          FROM (SELECT SA.ICMS VALOR_IMPOSTO_ICMS_DEBITO,
                       LI.OUTROS_DEBITOS + AJ.DEBITOS OUTROS_DEBITOS_ICMS,
                       LI.ESTORNOS_CREDITO ESTORNOS_CREDITO_ICMS,
                       EN.ICMS VALOR_IMPOSTO_ICMS_CREDITO,
                       LI.OUTROS_CREDITOS + AJ.CREDITOS OUTROS_CREDITO_ICMS,
                       LI.ESTORNOS_DEBITO ESTORNOS_DEBITO_ICMS,
                       AI.SALDO SALDO_CREDOR_ICMS,
                       LI.DEDUCOES + AJ.DEDUCOES DEDUCAO_ICMS,
                       LI.EXTRA_APURACAO + AJ.ESPECIAIS DEBITOS_EXTRA_APURACAO,
                       SA.IPI VALOR_IMPOSTO_IPI_DEBITO,
                       LP.OUTROS_DEBITOS OUTROS_DEBITOS_IPI,
                       LP.ESTORNOS_CREDITO ESTORNOS_CREDITO_IPI,
                       EN.IPI VALOR_IMPOSTO_IPI_CREDITO,
                       LP.OUTROS_CREDITOS OUTROS_CREDITO_IPI,
                       LP.ESTORNOS_DEBITO ESTORNOS_DEBITO_IPI,
                       AP.SALDO SALDO_CREDOR_IPI,
                       LP.DEDUCOES DEDUCAO_IPI
                  FROM (SELECT NVL(SUM(S.VALOR_ICMS), 0) ICMS, NVL(SUM(S.VLR_IPI_ITEM), 0) IPI
                          FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS S
                         WHERE S.DATA_EMISSAO >= TRUNC(:DATA_INICIAL) AND S.DATA_EMISSAO < TRUNC(:DATA_FINAL) + 1
                           AND S.CODIGO_EMPRESA IN (SELECT EST.CODIGO_EMPRESA FROM OBRIX_FIS.V_EMPRESA_ESTABELECIMENTO EST
                                                     WHERE EST.CODIGO_EMPRESA_BASE = :CODIGO_EMPRESA AND EST.MESMO_ESTABELECIMENTO = 1)
                           AND NVL(S.SITUACAO_NFE, 'A') NOT IN ('C', 'G')) SA,
                       (SELECT NVL(SUM(N.VALOR_ICMS), 0) ICMS, NVL(SUM(N.VLR_IPI_ITEM), 0) IPI
                          FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS N
                         WHERE OBRIX_FIS.DATA_ENTRADA_FISCAL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) >= TRUNC(:DATA_INICIAL)
                           AND OBRIX_FIS.DATA_ENTRADA_FISCAL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) < TRUNC(:DATA_FINAL) + 1
                           AND N.CODIGO_EMPRESA IN (SELECT EST.CODIGO_EMPRESA FROM OBRIX_FIS.V_EMPRESA_ESTABELECIMENTO EST
                                                     WHERE EST.CODIGO_EMPRESA_BASE = :CODIGO_EMPRESA AND EST.MESMO_ESTABELECIMENTO = 1)
                           AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')) EN,
                       (SELECT NVL(SUM(CASE WHEN H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0 AND NVL(I.ORIGEM, 'M') <> 'F'
                                             AND NVL(H.EXTRA_APURACAO, 0) = 0 THEN I.VALOR ELSE 0 END), 0) OUTROS_DEBITOS,
                               NVL(SUM(CASE WHEN H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 1 THEN I.VALOR ELSE 0 END), 0) ESTORNOS_CREDITO,
                               NVL(SUM(CASE WHEN H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 0 THEN I.VALOR ELSE 0 END), 0) OUTROS_CREDITOS,
                               NVL(SUM(CASE WHEN H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 1 THEN I.VALOR ELSE 0 END), 0) ESTORNOS_DEBITO,
                               NVL(SUM(CASE WHEN H.TIPO = 'E' AND NVL(H.ESTORNO, 0) = 0 AND I.ORIGEM IS NOT NULL AND I.ORIGEM <> 'U'
                                            THEN I.VALOR ELSE 0 END), 0) DEDUCOES,
                               NVL(SUM(CASE WHEN NVL(I.ORIGEM, 'M') IN ('F', 'U', 'M') AND (H.TIPO = 'D' OR NVL(I.ORIGEM, 'M') = 'U')
                                             AND NVL(H.ESTORNO, 0) = 0 AND NVL(H.EXTRA_APURACAO, 0) = 1
                                            THEN I.VALOR ELSE 0 END), 0) EXTRA_APURACAO
                          FROM OBRIX_FIS.APURACAO_ICMS_ITEM I, OBRIX_FIS.HISTORICO_ICMS H
                         WHERE H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
                           AND I.ID_APURACAO_ICMS_ITEM_PARCIAL IS NULL
                           AND (I.ID_APURACAO_ICMS = :ID_APURACAO OR I.ID_APURACAO_ICMS IN (SELECT R.ID_APURACAO_ICMS_PARCIAL FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R WHERE R.ID_APURACAO_ICMS_PRINCIPAL = :ID_APURACAO))) LI,
                       (SELECT NVL(SUM(CASE WHEN H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0 THEN I.VALOR ELSE 0 END), 0) OUTROS_DEBITOS,
                               NVL(SUM(CASE WHEN H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 1 THEN I.VALOR ELSE 0 END), 0) ESTORNOS_CREDITO,
                               NVL(SUM(CASE WHEN H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 0 THEN I.VALOR ELSE 0 END), 0) OUTROS_CREDITOS,
                               NVL(SUM(CASE WHEN H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 1 THEN I.VALOR ELSE 0 END), 0) ESTORNOS_DEBITO,
                               NVL(SUM(CASE WHEN H.TIPO = 'E' AND NVL(H.ESTORNO, 0) = 0 THEN I.VALOR ELSE 0 END), 0) DEDUCOES
                          FROM OBRIX_FIS.APURACAO_IPI_ITEM I, OBRIX_FIS.HISTORICO_IPI H
                         WHERE H.ID_HISTORICO_IPI = I.ID_HISTORICO_IPI
                           AND (I.ID_APURACAO_IPI = :ID_APURACAO OR I.ID_APURACAO_IPI IN (SELECT R.ID_APURACAO_ICMS_PARCIAL FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R WHERE R.ID_APURACAO_ICMS_PRINCIPAL = :ID_APURACAO))) LP,
                       (SELECT NVL(MAX(NVL(P.SALDO_CREDOR_TRANSPORTAR, 0)), 0) SALDO FROM OBRIX_FIS.APURACAO_ICMS P
                         WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA AND P.TIPO = 'P'
                           AND TRUNC(P.DATA_INICIAL) = TRUNC(ADD_MONTHS(:DATA_INICIAL, -1))
                           AND NOT EXISTS (SELECT 1 FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R
                                            WHERE R.ID_APURACAO_ICMS_PARCIAL = P.ID_APURACAO_ICMS)) AI,
                       (SELECT NVL(MAX(NVL(P.SALDO_CREDOR_TRANSPORTAR, 0)), 0) SALDO
                          FROM OBRIX_FIS.APURACAO_IPI P, OBRIX_FIS.APURACAO_ICMS A
                         WHERE A.ID_APURACAO_ICMS = P.ID_APURACAO_IPI AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA AND A.TIPO = 'P'
                           AND TRUNC(A.DATA_INICIAL) = TRUNC(ADD_MONTHS(:DATA_INICIAL, -1))
                           AND NOT EXISTS (SELECT 1 FROM OBRIX_FIS.RELACIONAMENTO_APURACAO_ICMS R
                                            WHERE R.ID_APURACAO_ICMS_PARCIAL = A.ID_APURACAO_ICMS)) AP,
                       (SELECT NVL(SUM(CASE WHEN J.CLASSE = 'D' AND G.GRUPO = 1 THEN J.VL_ICMS ELSE 0 END), 0) DEBITOS,
                               NVL(SUM(CASE WHEN J.CLASSE = 'C' AND G.GRUPO = 1 THEN J.VL_ICMS ELSE 0 END), 0) CREDITOS,
                               NVL(SUM(CASE WHEN J.CLASSE = 'E' AND G.GRUPO = 1 THEN J.VL_ICMS ELSE 0 END), 0) DEDUCOES,
                               NVL(SUM(CASE WHEN J.CLASSE = 'X' AND G.ARQUIVO = 1 THEN J.VL_ICMS ELSE 0 END), 0) ESPECIAIS
                          FROM OBRIX_FIS.V_AJUSTE_DOCUMENTO_ICMS J
                          /* The companies of the CNPJ: GRUPO marks the establishment group (same state
                             registration), ARQUIVO the companies the period's EFD file counts
                             (:ESCOPO_EMPRESAS, the layout's scope; without one, the group), whose
                             special debits E110 DEB_ESP and E116 carry. */
                          JOIN (SELECT EST.CODIGO_EMPRESA,
                                       EST.MESMO_ESTABELECIMENTO GRUPO,
                                       CASE NVL(:ESCOPO_EMPRESAS, 'GRUPO')
                                            WHEN 'EMPRESA' THEN CASE WHEN EST.CODIGO_EMPRESA = EST.CODIGO_EMPRESA_BASE THEN 1 ELSE 0 END
                                            WHEN 'CNPJ' THEN 1
                                            ELSE EST.MESMO_ESTABELECIMENTO
                                       END ARQUIVO
                                  FROM OBRIX_FIS.V_EMPRESA_ESTABELECIMENTO EST
                                 WHERE EST.CODIGO_EMPRESA_BASE = :CODIGO_EMPRESA) G
                            ON G.CODIGO_EMPRESA = J.CODIGO_EMPRESA
                         WHERE J.DATA_EFD >= TRUNC(:DATA_INICIAL) AND J.DATA_EFD < TRUNC(:DATA_FINAL) + 1
                           AND (J.ORIGEM <> 'CP' OR EXISTS (SELECT 1 FROM OBRIX_FIS.APURACAO_ICMS R
                                WHERE R.ID_APURACAO_ICMS = :ID_APURACAO AND NVL(R.GERA_REGISTRO_C197, 0) = 1))) AJ) C) B
