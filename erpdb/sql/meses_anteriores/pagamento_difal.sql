/* The payment data of each state's DIFAL (obligation "000", revenue 100102) and poverty fund
   (obligation "006", revenue 100129) left to pay, due on the 9th of the next month. */
UPDATE OBRIX_FIS.APURACAO_DIFAL
   SET ID_TABELA_OBRIGACAO_ICMS = (SELECT MIN(T.ID_TABELA_OBRIGACAO_ICMS)
                                     FROM OBRIX_FIS.TABELA_OBRIGACAO_ICMS T
                                    WHERE T.CODIGO_OBRIGACAO = CASE WHEN OBRIX_FIS.APURACAO_DIFAL.ORIGEM = 'F'
                                                                    THEN '006' ELSE '000' END),
       CODIGO_RECEITA_EFD = CASE WHEN ORIGEM = 'F' THEN '100129' ELSE '100102' END,
       DATA_VENCIMENTO_RECOLHER = :vencimento
 WHERE ID_APURACAO_ICMS = :id
   AND NVL(IMPOSTO_RECOLHER, 0) > 0
