/* The payment data of the partial's ICMS ST states, as the tax user types them: the state's own
   substitution (002) or another state's (999, by GNRE), the revenue code and the due date. */
UPDATE OBRIX_FIS.APURACAO_ICMS_ST S
   SET ID_TABELA_OBRIGACAO_ICMS =
         (SELECT T.ID_TABELA_OBRIGACAO_ICMS FROM OBRIX_FIS.TABELA_OBRIGACAO_ICMS T
           WHERE T.CODIGO_OBRIGACAO =
                 CASE WHEN S.UF = (SELECT E.UF FROM OBRIX_FIS.APURACAO_ICMS A
                                     JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA
                                    WHERE A.ID_APURACAO_ICMS = S.ID_APURACAO_ICMS)
                      THEN '002' ELSE '999' END),
       CODIGO_RECEITA_EFD = '100099',
       DATA_VENCIMENTO_RECOLHER = :vencimento
 WHERE S.ID_APURACAO_ICMS = :parcial
