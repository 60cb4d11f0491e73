/* Q_RegistroE110 of the first generation: the principal assessment of the run
   (:id_apuracao_principal) and nothing else (a partial assessment of the period is never added).
   The debits and credits by documents and the previous balance as the assessment stored them; the
   adjustments as its lines written in E111, by the fourth character of their code (0 other
   debits, 1 credit reversals, 2 other credits, 3 debit reversals, 4 deductions, 5 special debits),
   so that the balances follow from the lines the file carries; the balances are rounded to the
   cent, their parts being whole cents (a truncation would lose a cent to the difference of two
   amounts). Always one row. */
SELECT 'E110' REG,
       REPLACE(TO_CHAR(TRUNC(X.DEB, 2), 'FM9999999999999990.00'), '.', ',') VL_TOT_DEBITOS,
       '0,00' VL_AJ_DEBITOS,
       REPLACE(TO_CHAR(TRUNC(X.AJ_DEB, 2), 'FM9999999999999990.00'), '.', ',') VL_TOT_AJ_DEBITOS,
       REPLACE(TO_CHAR(TRUNC(X.EST_CRED, 2), 'FM9999999999999990.00'), '.', ',') VL_ESTORNOS_CRED,
       REPLACE(TO_CHAR(TRUNC(X.CRED, 2), 'FM9999999999999990.00'), '.', ',') VL_TOT_CREDITOS,
       '0,00' VL_AJ_CREDITOS,
       REPLACE(TO_CHAR(TRUNC(X.AJ_CRED, 2), 'FM9999999999999990.00'), '.', ',') VL_TOT_AJ_CREDITOS,
       REPLACE(TO_CHAR(TRUNC(X.EST_DEB, 2), 'FM9999999999999990.00'), '.', ',') VL_ESTORNOS_DEB,
       REPLACE(TO_CHAR(TRUNC(X.SLD_ANT, 2), 'FM9999999999999990.00'), '.', ',') VL_SLD_CREDOR_ANT,
       REPLACE(TO_CHAR(ROUND(GREATEST(X.DEB + X.AJ_DEB + X.EST_CRED - X.CRED - X.AJ_CRED - X.EST_DEB - X.SLD_ANT, 0), 2),
                       'FM9999999999999990.00'), '.', ',') VL_SLD_APURADO,
       REPLACE(TO_CHAR(TRUNC(X.DED, 2), 'FM9999999999999990.00'), '.', ',') VL_TOT_DED,
       REPLACE(TO_CHAR(ROUND(GREATEST(GREATEST(X.DEB + X.AJ_DEB + X.EST_CRED - X.CRED - X.AJ_CRED - X.EST_DEB - X.SLD_ANT, 0)
                                      - X.DED, 0), 2), 'FM9999999999999990.00'), '.', ',') VL_ICMS_RECOLHER,
       REPLACE(TO_CHAR(ROUND(GREATEST(X.CRED + X.AJ_CRED + X.EST_DEB + X.SLD_ANT - X.DEB - X.AJ_DEB - X.EST_CRED, 0), 2),
                       'FM9999999999999990.00'), '.', ',') VL_SLD_CREDOR_TRANSPORTAR,
       REPLACE(TO_CHAR(TRUNC(X.DEB_ESP, 2), 'FM9999999999999990.00'), '.', ',') DEB_ESP
  FROM (SELECT NVL(MAX(A.VALOR_SAIDA), 0) DEB,
               NVL(MAX(A.VALOR_ENTRADA), 0) CRED,
               NVL(MAX(A.SALDO_CREDOR_PERIODO_ANTERIOR), 0) SLD_ANT,
               NVL(SUM(CASE WHEN SUBSTR(TRIM(I.CODIGO_AJUSTE), 4, 1) = '0' THEN I.VALOR END), 0) AJ_DEB,
               NVL(SUM(CASE WHEN SUBSTR(TRIM(I.CODIGO_AJUSTE), 4, 1) = '1' THEN I.VALOR END), 0) EST_CRED,
               NVL(SUM(CASE WHEN SUBSTR(TRIM(I.CODIGO_AJUSTE), 4, 1) = '2' THEN I.VALOR END), 0) AJ_CRED,
               NVL(SUM(CASE WHEN SUBSTR(TRIM(I.CODIGO_AJUSTE), 4, 1) = '3' THEN I.VALOR END), 0) EST_DEB,
               NVL(SUM(CASE WHEN SUBSTR(TRIM(I.CODIGO_AJUSTE), 4, 1) = '4' THEN I.VALOR END), 0) DED,
               NVL(SUM(CASE WHEN SUBSTR(TRIM(I.CODIGO_AJUSTE), 4, 1) = '5' THEN I.VALOR END), 0) DEB_ESP
          FROM (SELECT :id_apuracao_principal ID FROM DUAL) P
          LEFT JOIN OBRIX_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = P.ID
          LEFT JOIN OBRIX_FIS.APURACAO_ICMS_ITEM I
            ON I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
           AND SUBSTR(TRIM(I.CODIGO_AJUSTE), 3, 1) = '0'
           AND LENGTH(TRIM(I.CODIGO_AJUSTE)) = 8
           AND NVL(I.VALOR, 0) <> 0
           AND EXISTS (SELECT 1 FROM OBRIX_FIS.HISTORICO_ICMS H
                        WHERE H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS AND NVL(H.EFD_GIA, 0) = 1)) X
