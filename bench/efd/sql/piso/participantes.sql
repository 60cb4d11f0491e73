/* Floor 4: the participants the month's documents (floor 1's two ranges) name, each once, with the
   columns 0150 writes of them, over ENTIDADE's key, in their order. */
SELECT E.ID_ENTIDADE, E.NOME, E.TIPO, E.CODIGO_PAIS, E.CPF_CNPJ, E.INSCRICAO_ESTADUAL, E.UF, E.ID_CIDADE,
       E.SUFRAMA, E.LOGRADOURO, E.NUMERO, E.COMPLEMENTO, E.BAIRRO
  FROM OBRIX_VEN.ENTIDADE E
 WHERE E.ID_ENTIDADE IN (SELECT N.ID_ENTIDADE
                           FROM OBRIX_NFE.NOTA_FISCAL N
                          WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN
                                                      WHERE CHAVE = :chave_empresas)
                            AND N.DATA_EMISSAO >= :data_inicial AND N.DATA_EMISSAO < TRUNC(:data_final) + 1
                            AND (N.TIPO_DOCUMENTO <> 0 OR N.DATA_SAIDA_ENTRADA IS NULL
                                 OR N.DATA_SAIDA_ENTRADA < TRUNC(:data_final) + 1)
                         UNION ALL
                         SELECT N.ID_ENTIDADE
                           FROM OBRIX_NFE.NOTA_FISCAL N
                          WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN
                                                      WHERE CHAVE = :chave_empresas)
                            AND N.DATA_SAIDA_ENTRADA >= :data_inicial AND N.DATA_SAIDA_ENTRADA < TRUNC(:data_final) + 1
                            AND N.TIPO_DOCUMENTO = 0
                            AND N.DATA_EMISSAO < :data_inicial)
 ORDER BY E.ID_ENTIDADE
