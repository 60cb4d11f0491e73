/* Floor 1: every column of the month's documents of the run's companies (key 5), in document
   order: incoming ones by the later of entry and issue date, outgoing ones by issue date. */
SELECT N.*
  FROM OBRIX_NFE.NOTA_FISCAL N
 WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND TRUNC(DECODE(N.TIPO_DOCUMENTO, 0, GREATEST(NVL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO),
                                                 N.DATA_EMISSAO),
                    N.DATA_EMISSAO)) BETWEEN :data_inicial AND TRUNC(:data_final)
 ORDER BY N.ID_NOTA_FISCAL
