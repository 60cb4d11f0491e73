BEGIN
  OBRIX_FIS.PKG_APURACAO_ICMS.APURAR_FUNDEINFRA(codigo_empresa => :codigo_empresa,
                                                p_data_inicio => :p_data_inicio,
                                                p_data_fim => :p_data_fim,
                                                p_id_apuracao_icms => :p_id_apuracao_icms,
                                                p_id_apuracao_parcial => :p_id_apuracao_parcial,
                                                p_data_vencimento => :p_data_vencimento);
END;
