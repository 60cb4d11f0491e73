/* Q_Registro0150: the participants, from the 0150 work table: the entities by their id, then the
   participants that are no entity (bank agencies) by their own code. */
SELECT DISTINCT '0150' REG,
       NVL(COD_PART_DEST, TO_CHAR(ID_ENTIDADE_DEST)) COD_PART,
       NOME_DEST NOME,
       CODIGO_PAIS_DEST COD_PAIS,
       NVL(CNPJ_DEST, ' ') CNPJ,
       NVL(CPF_DEST, ' ') CPF,
       NVL(INSCRICAO_ESTADUAL_DEST, ' ') IE,
       NVL(CODIGO_MUNICIPIO_DEST, ' ') COD_MUN,
       NVL(SUFRAMA_DEST, ' ') SUFRAMA,
       NVL(LOGRADOURO_DEST, ' ') END,
       NVL(NUMERO_DEST, ' ') NUM,
       ' ' COMPL,
       NVL(BAIRRO_DEST, ' ') BAIRRO,
       ID_ENTIDADE_DEST,
       COD_PART_DEST,
       DECODE(COD_PART_DEST, NULL, 0, 1) ORDEM
  FROM OBRIX_NFE.TEMP_INSCRICAO_ESTADUAL_0150
 ORDER BY ORDEM, ID_ENTIDADE_DEST, COD_PART_DEST
