INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, CODIGO_SUBITEM,
                                      DESCRICAO_FUNDAMENTACAO_LEGAL, TIPO, ESTORNO, EXTRA_APURACAO,
                                      EFD_GIA, DIEF)
VALUES (902, 'Crédito outorgado - outras hipóteses', 799, 'Artigo 41 do Anexo III do RICMS/2000',
        'C', 0, 0, 1, 0)
