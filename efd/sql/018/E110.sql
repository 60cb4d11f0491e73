/* Q_RegistroE110: the own-operations ICMS assessment (:id_apuracao_icms) as closed: its adjustment
   lines summed as the assessment's summary sums them ("Outros débitos", "Outros créditos"), the
   document adjustments (C197, D197) of the period by their code's third and fourth characters
   (other debits "3", "4", "5"; other credits "0", "1", "2"; with "0", "3" to "8"), which the
   summary counts among its other debits and credits, and the special debits (DEB_ESP) the closing
   stored from the summary: the assessment's lines paid outside it and the documents' special debits
   (third character "7", fourth "0") of the group. Always one row: the principal
   assessment's row summed with a row of zeros (all zeros when the assessment is not of type "P"). */
SELECT 'E110' REG,
       SUM(X.VL_TOT_DEBITOS) VL_TOT_DEBITOS,
       SUM(X.VL_AJ_DEBITOS) VL_AJ_DEBITOS,
       SUM(X.VL_TOT_AJ_DEBITOS) VL_TOT_AJ_DEBITOS,
       SUM(X.VL_ESTORNOS_CRED) VL_ESTORNOS_CRED,
       SUM(X.VL_TOT_CREDITOS) VL_TOT_CREDITOS,
       SUM(X.VL_AJ_CREDITOS) VL_AJ_CREDITOS,
       SUM(X.VL_TOT_AJ_CREDITOS) VL_TOT_AJ_CREDITOS,
       SUM(X.VL_ESTORNOS_DEB) VL_ESTORNOS_DEB,
       SUM(X.VL_SLD_CREDOR_ANT) VL_SLD_CREDOR_ANT,
       SUM(X.VL_SLD_APURADO) VL_SLD_APURADO,
       SUM(X.VL_TOT_DED) VL_TOT_DED,
       SUM(X.VL_ICMS_RECOLHER) VL_ICMS_RECOLHER,
       SUM(X.VL_SLD_CREDOR_TRANSPORTAR) VL_SLD_CREDOR_TRANSPORTAR,
       SUM(X.DEB_ESP) DEB_ESP
  FROM (SELECT NVL(A.VALOR_SAIDA, 0) VL_TOT_DEBITOS,
               NVL(AJ.DEBITOS, 0) VL_AJ_DEBITOS,
               (SELECT NVL(SUM(I.VALOR), 0)
                  FROM OBRIX_FIS.APURACAO_ICMS_ITEM I
                  JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
                 WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
                   AND NVL(I.ORIGEM, 'M') <> 'F' AND H.TIPO = 'D' AND NVL(H.EFD_GIA, 0) = 1 AND NVL(H.ESTORNO, 0) = 0
                   AND NVL(H.EXTRA_APURACAO, 0) = 0) VL_TOT_AJ_DEBITOS,
               NVL(A.ESTORNO_CREDITO, 0) VL_ESTORNOS_CRED,
               NVL(A.VALOR_ENTRADA, 0) VL_TOT_CREDITOS,
               NVL(AJ.CREDITOS, 0) VL_AJ_CREDITOS,
               (SELECT NVL(SUM(I.VALOR), 0)
                  FROM OBRIX_FIS.APURACAO_ICMS_ITEM I
                  JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
                 WHERE I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
                   AND H.TIPO = 'C' AND NVL(H.EFD_GIA, 0) = 1 AND NVL(H.ESTORNO, 0) = 0) VL_TOT_AJ_CREDITOS,
               NVL(A.ESTORNO_DEBITO, 0) VL_ESTORNOS_DEB,
               NVL(A.SALDO_CREDOR_PERIODO_ANTERIOR, 0) VL_SLD_CREDOR_ANT,
               NVL(A.SALDO_DEVEDOR, 0) VL_SLD_APURADO,
               NVL(A.DEDUCAO, 0) VL_TOT_DED,
               NVL(A.IMPOSTO_RECOLHER, 0) VL_ICMS_RECOLHER,
               NVL(A.SALDO_CREDOR_TRANSPORTAR, 0) VL_SLD_CREDOR_TRANSPORTAR,
               NVL(A.DEBITO_ESPECIAL, 0) DEB_ESP
          FROM OBRIX_FIS.APURACAO_ICMS A
          /* The document adjustments of the run's companies (:chave_empresas: the layout's scope, the
             establishment group from layout "008" on), those its C197 and D197 lines carry. */
          LEFT JOIN (SELECT SUM(CASE WHEN J.CLASSE = 'D' THEN J.VL_ICMS ELSE 0 END) DEBITOS,
                            SUM(CASE WHEN J.CLASSE = 'C' THEN J.VL_ICMS ELSE 0 END) CREDITOS
                       FROM OBRIX_FIS.APURACAO_ICMS A2
                       JOIN OBRIX_FIS.V_AJUSTE_DOCUMENTO_ICMS J
                         ON J.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                      WHERE A2.ID_APURACAO_ICMS = :id_apuracao_icms
                        AND J.DATA_EFD >= TRUNC(A2.DATA_INICIAL) AND J.DATA_EFD < TRUNC(A2.DATA_FINAL) + 1
                        AND (J.ORIGEM <> 'CP' OR NVL(A2.GERA_REGISTRO_C197, 0) = 1)) AJ ON 1 = 1
         WHERE A.ID_APURACAO_ICMS = :id_apuracao_icms
           AND A.TIPO = 'P'
        UNION ALL
        SELECT 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 FROM DUAL) X
