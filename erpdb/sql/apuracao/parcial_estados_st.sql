BEGIN
  OBRIX_FIS.PKG_APURACAO_ICMS_ST.APURAR_ICMS_ST(p_id_apuracao_icms => :parcial);
END;
