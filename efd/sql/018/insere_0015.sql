/* One state and its decided registration into the 0015 work table. */
INSERT INTO OBRIX_NFE.TEMP_INSCRICAO_ESTADUAL_0015 (UF_DEST, INSCRICAO_ESTADUAL_DEST)
VALUES (:uf_dest, :inscricao_estadual_dest)
