/*PRG#3016*/
BEGIN
  OBRIX_FIS.PKG_APURACAO_ICMS.ALTERA_CREDPRESUMIDO_OUTORGADO(p_atualiza_cod_ajuste_doc => :p_atualiza_cod_ajuste_doc,
                                                             p_cod_ajuste_doc => :p_cod_ajuste_doc,
                                                             p_atualiza_cod_ajuste_apura => :p_atualiza_cod_ajuste_apura,
                                                             p_cod_ajuste_apuracao => :p_cod_ajuste_apuracao,
                                                             p_atualiza_historico => :p_atualiza_historico,
                                                             p_codigo_historico => :p_codigo_historico,
                                                             p_atualiza_aliquota => :p_atualiza_aliquota,
                                                             p_aliquota => :p_aliquota,
                                                             p_atualiza_base_valor => :p_atualiza_base_valor,
                                                             tipo => :tipo);
  COMMIT;
END;
