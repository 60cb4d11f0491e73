INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, CODIGO_SUBITEM,
                                      DESCRICAO_FUNDAMENTACAO_LEGAL, TIPO, ESTORNO, EXTRA_APURACAO,
                                      EFD_GIA, DIEF)
VALUES (901, 'Ressarcimento de ICMS retido por substituição tributária', 704, NULL, 'C', 0, 0, 1, 0)
