BEGIN
  OBRIX_FIS.PKG_APURACAO_ICMS.GERAR_APURACAO_ICMS(p_codigo_empresa => :p_codigo_empresa,
                                                  p_data_inicio => :p_data_inicio,
                                                  p_data_final => :p_data_final,
                                                  p_id_apuracao_icms => :p_id_apuracao_icms,
                                                  p_id_apuracao_parcial => :p_id_apuracao_parcial,
                                                  p_consolidar_empresa_cnpj => :p_consolidar_empresa_cnpj);
END;
