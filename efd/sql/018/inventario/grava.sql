/* gera_inventario: one line of the system's inventory stored for the company text, the period and
   the base date. */
INSERT INTO OBRIX_FIS.INVENTARIO_EFD (ID_INVENTARIO_EFD, EMPRESA, DATA_INICIAL, DATA_FINAL, DATA_BASE, COD_ITEM,
                                      DESCRICAO, UNID, QTD, VL_UNIT, VL_ITEM, IND_PROP, COD_PART, CODIGO_ALMOXARIFADO)
VALUES (OBRIX_FIS.SQ_INVENTARIO_EFD.NEXTVAL, :empresa, TRUNC(:data_inicial), TRUNC(:data_final), TRUNC(:data_base),
        :cod_item, :descricao, :unid, :qtd, :vl_unit, :vl_item, :ind_prop, :cod_part, :codigo_almoxarifado)
