/* One participant with its decided registration into the 0150 work table. */
INSERT INTO OBRIX_NFE.TEMP_INSCRICAO_ESTADUAL_0150
       (INSCRICAO_ESTADUAL_DEST, ID_ENTIDADE_DEST, TIPO_DEST, NOME_DEST, CODIGO_PAIS_DEST, CNPJ_DEST, CPF_DEST,
        CODIGO_MUNICIPIO_DEST, SUFRAMA_DEST, LOGRADOURO_DEST, NUMERO_DEST, BAIRRO_DEST, CODIGO_CLIENTE,
        COD_PART_DEST)
VALUES (:ie, :cod_part, :tipo, SUBSTR(:nome, 1, 100), :cod_pais, :cnpj, :cpf, :cod_mun, :suframa,
        SUBSTR(:endereco, 1, 60), :num, SUBSTR(:bairro, 1, 60), :codigo_cliente,
        :cod_part_dest)
