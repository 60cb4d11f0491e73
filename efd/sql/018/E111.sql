/* Q_RegistroE111: the adjustment lines of the principal assessment (:id_apuracao_icms) that go to
   the EFD, each once: the lines entered by hand, the generated lines of the types the assessment
   reports here (returns, reversals, rate differential outside the extra assessment), the generated
   lines the assessment's switches send to E111, the reversal on live-cattle purchases, and the
   state-fund debits entered by hand in a state without its own table of additional information.
   ID_APURACAO_ICMS_ITEM is not written: E112 and E113 of the line follow it. */
SELECT 'E111' REG,
       TRIM(I.CODIGO_AJUSTE) COD_AJ_APUR,
       CASE WHEN NVL(I.ORIGEM, 'M') = 'F' THEN TRIM(I.OBSERVACAO) ELSE TRIM(H.DESCRICAO) END DESCR_COMPL_AJ,
       NVL(I.VALOR, 0) VL_AJ_APUR,
       I.ID_APURACAO_ICMS_ITEM
  FROM OBRIX_FIS.APURACAO_ICMS_ITEM I
  JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
  JOIN OBRIX_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = I.ID_APURACAO_ICMS
  JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA
 WHERE I.ID_APURACAO_ICMS = :id_apuracao_icms
   AND A.TIPO = 'P'
   AND NVL(H.EFD_GIA, 0) = 1
   AND ((NVL(I.AUTOMATICO, 0) = 0 AND NVL(I.ORIGEM, 'M') NOT IN ('F', 'U', 'I') AND H.TIPO IN ('C', 'D', 'E'))
     OR (NVL(I.AUTOMATICO, 0) = 1 AND I.TIPO_AJUSTE IN ('DI', 'EC', 'RE', 'EP')
         AND NVL(I.ORIGEM, 'M') NOT IN ('F', 'U', 'I') AND H.TIPO IN ('C', 'D', 'E'))
     OR (NVL(I.AUTOMATICO, 0) = 1 AND I.TIPO_AJUSTE = 'DA' AND NVL(H.EXTRA_APURACAO, 0) = 0
         AND NVL(I.ORIGEM, 'M') NOT IN ('F', 'U', 'I') AND H.TIPO IN ('C', 'D', 'E'))
     OR (NVL(I.AUTOMATICO, 0) = 1 AND NVL(I.TIPO_AJUSTE, 'CP') NOT IN ('DA', 'EG')
         AND NVL(I.ORIGEM, 'M') NOT IN ('F', 'U', 'I')
         AND ((NVL(A.DEVOLUCAO_SAIDA_E111, 0) = 1 AND NVL(A.DEVOLUCAO_SAIDA_CREDITO_E110, 0) = 1
               AND H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 1)
           OR (NVL(A.DEVOLUCAO_SAIDA_E111, 0) = 1 AND NVL(A.DEVOLUCAO_SAIDA_CREDITO_E110, 0) = 0
               AND H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0)
           OR (NVL(A.SAIDA_REGISTRO_E111, 0) = 1 AND H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 0)))
     OR (NVL(I.AUTOMATICO, 0) = 1 AND I.TIPO_AJUSTE = 'EG' AND H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 1)
     OR (NVL(I.AUTOMATICO, 0) = 0 AND I.ORIGEM = 'F' AND H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0
         AND E.UF NOT IN ('BA', 'PB', 'AL', 'GO', 'MG', 'TO', 'AC', 'AP', 'AM', 'DF', 'MT', 'PR', 'RJ', 'RS')))
 ORDER BY I.ID_APURACAO_ICMS_ITEM
