/* Floor 4: every column of the participants the month's documents (floor 1) name, in their
   order. */
SELECT E.*
  FROM OBRIX_VEN.ENTIDADE E
 WHERE E.ID_ENTIDADE IN (SELECT N.ID_ENTIDADE
                           FROM OBRIX_NFE.NOTA_FISCAL N
                          WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN
                                                      WHERE CHAVE = :chave_empresas)
                            AND TRUNC(DECODE(N.TIPO_DOCUMENTO, 0, GREATEST(NVL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO),
                                                                          N.DATA_EMISSAO),
                                             N.DATA_EMISSAO)) BETWEEN :data_inicial AND TRUNC(:data_final))
 ORDER BY E.ID_ENTIDADE
