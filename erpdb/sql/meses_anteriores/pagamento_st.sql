/* The payment data of each state's ICMS ST left to pay: to the establishment's own state under
   obligation "002", to another state under "999", GNRE revenue 100099, due on the 9th of the next
   month. */
UPDATE OBRIX_FIS.APURACAO_ICMS_ST
   SET ID_TABELA_OBRIGACAO_ICMS = (SELECT MIN(T.ID_TABELA_OBRIGACAO_ICMS)
                                     FROM OBRIX_FIS.TABELA_OBRIGACAO_ICMS T
                                    WHERE T.CODIGO_OBRIGACAO = CASE WHEN OBRIX_FIS.APURACAO_ICMS_ST.UF = :uf
                                                                    THEN '002' ELSE '999' END),
       CODIGO_RECEITA_EFD = '100099',
       DATA_VENCIMENTO_RECOLHER = :vencimento
 WHERE ID_APURACAO_ICMS = :id
   AND NVL(IMPOSTO_RECOLHER, 0) > 0
