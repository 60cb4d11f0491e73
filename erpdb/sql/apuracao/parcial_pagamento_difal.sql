/* The payment data of the partial's DIFAL and FCP states, as the tax user types them: ICMS to pay
   (000) for the DIFAL, the poverty fund's additional rate (006) for the FCP. */
UPDATE OBRIX_FIS.APURACAO_DIFAL D
   SET ID_TABELA_OBRIGACAO_ICMS =
         (SELECT T.ID_TABELA_OBRIGACAO_ICMS FROM OBRIX_FIS.TABELA_OBRIGACAO_ICMS T
           WHERE T.CODIGO_OBRIGACAO = CASE D.ORIGEM WHEN 'F' THEN '006' ELSE '000' END),
       CODIGO_RECEITA_EFD = CASE D.ORIGEM WHEN 'F' THEN '100129' ELSE '100102' END,
       DATA_VENCIMENTO_RECOLHER = :vencimento
 WHERE D.ID_APURACAO_ICMS = :parcial
