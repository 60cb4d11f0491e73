BEGIN
  OBRIX_FIS.PKG_APURACAO_ICMS.ATUALIZA_PORTARIA_CAT66(P_CODIGO_EMPRESA => :P_CODIGO_EMPRESA,
                                                      P_ID_APURACAO_ICMS => :P_ID_APURACAO_ICMS,
                                                      P_DATA_INICIAL => :P_DATA_INICIAL,
                                                      P_DATA_FINAL => :P_DATA_FINAL,
                                                      P_CONSOLIDAR_EMPRESA_CNPJ => :P_CONSOLIDAR_EMPRESA_CNPJ,
                                                      P_TIPO_NOTA => :P_TIPO_NOTA);
END;
