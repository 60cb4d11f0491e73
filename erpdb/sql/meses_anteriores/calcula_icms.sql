BEGIN
  OBRIX_FIS.PKG_APURACAO_ICMS.GERAR_APURACAO_ICMS(p_codigo_empresa => :empresa,
                                                  p_data_inicio => :inicio,
                                                  p_data_final => :fim,
                                                  p_id_apuracao_icms => :id,
                                                  p_id_apuracao_parcial => 0,
                                                  p_consolidar_empresa_cnpj => 1);
END;
