BEGIN
  OBRIX_FIS.PKG_APURACAO_ICMS.APURAR_FEEF(codigo_empresa => :e, p_data_inicio => :ini, p_data_fim => :fim,
                                          p_id_apuracao_icms => :id, p_id_apuracao_parcial => 0,
                                          p_consolidar_empresa_cnpj => 1);
  OBRIX_FIS.PKG_APURACAO_ICMS.APURAR_FUNDERSUL(codigo_empresa => :e, p_data_inicio => :ini, p_data_fim => :fim,
                                               p_id_apuracao_icms => :id, p_id_apuracao_parcial => 0,
                                               p_consolidar_empresa_cnpj => 1);
END;
