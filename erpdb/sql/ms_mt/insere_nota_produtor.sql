INSERT INTO OBRIX_PEC.NOTA_FISCAL_PRODUTOR (ID_NOTA_FISCAL_PRODUTOR, ID_ACERTO, ID_ENTIDADE,
                                            ID_PROPRIEDADE_RURAL, MODELO, SERIE,
                                            NUMERO_NOTA_FISCAL_PRODUTOR, DATA_EMISSAO, CFOP, VALOR)
VALUES (:nfp, :acerto, :pr, :prop, '04', '1', '18452', :dia, 5101, 148800)
