INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, CODIGO_SUBITEM,
                                      DESCRICAO_FUNDAMENTACAO_LEGAL, TIPO, ESTORNO, EXTRA_APURACAO,
                                      EFD_GIA, DIEF)
VALUES (903, 'Outros débitos - diferencial de alíquota do ativo', 218, NULL, 'D', 0, 0, 1, 0)
