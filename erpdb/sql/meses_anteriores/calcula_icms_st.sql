BEGIN
  OBRIX_FIS.PKG_APURACAO_ICMS_ST.APURAR_ICMS_ST(p_id_apuracao_icms => :id,
                                                p_consolidar_empresa_cnpj => :consolidar);
END;
