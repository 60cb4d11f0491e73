INSERT INTO OBRIX_FIS.HISTORICO_ICMS (ID_HISTORICO_ICMS, DESCRICAO, CODIGO_SUBITEM,
                                      DESCRICAO_FUNDAMENTACAO_LEGAL, TIPO, ESTORNO, EXTRA_APURACAO,
                                      EFD_GIA, DIEF)
VALUES (903, 'Outros débitos - diferencial de alíquota do ativo', 218,
        'Art. 155, § 2º, incisos VII e VIII, da Constituição Federal - diferencial de alíquotas na ' ||
        'entrada de bem de outro Estado destinado ao ativo imobilizado',
        'D', 0, 0, 1, 0)
