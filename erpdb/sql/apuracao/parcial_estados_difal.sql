BEGIN
  OBRIX_FIS.PKG_APURACAO_DIFAL.APURAR_DIFAL(p_id_apuracao_icms => :parcial);
END;
