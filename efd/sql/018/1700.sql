/* Q_Registro1700: the NF-e of the establishment's own issue (EMITENTE 0) issued on contingency
   (issue form 2 or 5), one line per device, series and run of numbers (guide 3.1.8, register 1700:
   "os dispositivos autorizados e utilizados na emissão de documentos fiscais", the informant's own
   forms; a supplier's note issued on its contingency form is the supplier's, declared by the
   supplier, and stays out of the lines and of the runs): the run ends where the contingency sequence that
   starts at its lowest document ends (OBRIX_NFE.SEQUENCIA_CONTINGENCIA, read for the whole
   period at once through OBRIX_NFE.PPL_SEQUENCIA_CONTINGENCIA: over the note's contingency
   parameter when it has one, else over its series). Incoming notes count by the day they enter
   the books (OBRIX_FIS.DATA_ENTRADA_FISCAL). NUM_AUT (numeric) is the digits of the authorization stored on the note's
   contingency parameter, else, for a note that names none, on the company's parameter of its series
   and device; a run without one can be written by no line: with :sem_autorizacao 'S' (the
   collection pass, which lists them) the statement yields those runs instead of the others, the
   file's lines bind 'N'.
   NUMERO_INICIAL and NUMERO_FINAL bound 1710, not written. */
SELECT '1700' REG,
       X.COD_DISP,
       '55' COD_MOD,
       X.SER,
       ' ' SUB,
       TO_CHAR(MIN(X.NUM_DOC)) NUM_DOC_INI,
       TO_CHAR(X.NUM_DOC_FIM) NUM_DOC_FIN,
       CASE WHEN LENGTH(OBRIX.SO_NUMERO(X.AUTORIZACAO)) > 0 THEN OBRIX.SO_NUMERO(X.AUTORIZACAO) END NUM_AUT,
       MIN(X.NUM_DOC) NUMERO_INICIAL,
       X.NUM_DOC_FIM NUMERO_FINAL
  FROM (SELECT DECODE(N.CODIGO_FORMA_EMISSAO, 2, '02', '01') COD_DISP,
               N.SERIE SER,
               TO_NUMBER(N.DOCUMENTO) NUM_DOC,
               NVL2(N.SERIE, NVL(S.NUMERO_FINAL, TO_NUMBER(N.DOCUMENTO)), NULL) NUM_DOC_FIM,
               NVL(P.NUMERO_AUTORIZACAO,
                   CASE WHEN N.ID_PARAMETROS_NFE_CONTINGENCIA IS NULL THEN
                       (SELECT MIN(Q.NUMERO_AUTORIZACAO)
                          FROM OBRIX_VEN.PARAMETROS_NFE_CONTINGENCIA Q
                         WHERE Q.CODIGO_EMPRESA = N.CODIGO_EMPRESA
                           AND Q.SER = N.SERIE
                           AND NVL(Q.COD_MOD, '55') = '55'
                           AND NVL(Q.COD_DISP, DECODE(N.CODIGO_FORMA_EMISSAO, 2, '02', '01')) =
                               DECODE(N.CODIGO_FORMA_EMISSAO, 2, '02', '01'))
                   END) AUTORIZACAO
          FROM (SELECT DISTINCT V.CODIGO_EMPRESA, V.SERIE, V.DOCUMENTO, V.CODIGO_FORMA_EMISSAO,
                                V.ID_PARAMETROS_NFE_CONTINGENCIA
                  FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V
                 WHERE V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND V.REGISTRO_EFD = 'C100'
                   AND V.EMITENTE = 0
                   AND V.CODIGO_FORMA_EMISSAO IN (2, 5)
                   AND V.DATA_EMISSAO < TRUNC(:data_final) + 1
                   AND OBRIX_FIS.DATA_ENTRADA_FISCAL(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) >= TRUNC(:data_inicial)
                   AND OBRIX_FIS.DATA_ENTRADA_FISCAL(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) < TRUNC(:data_final) + 1
                UNION
                SELECT DISTINCT V.CODIGO_EMPRESA, V.SERIE, V.DOCUMENTO, V.CODIGO_FORMA_EMISSAO,
                                V.ID_PARAMETROS_NFE_CONTINGENCIA
                  FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
                 WHERE V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND V.REGISTRO_EFD = 'C100'
                   AND V.EMITENTE = 0
                   AND V.CODIGO_FORMA_EMISSAO IN (2, 5)
                   AND V.DATA_EMISSAO >= TRUNC(:data_inicial)
                   AND V.DATA_EMISSAO < TRUNC(:data_final) + 1) N
          LEFT JOIN (SELECT DISTINCT *
                       FROM TABLE(OBRIX_NFE.PPL_SEQUENCIA_CONTINGENCIA(:data_inicial, :data_final, 5))) S
            ON S.CODIGO_EMPRESA = N.CODIGO_EMPRESA
           AND S.SERIE = N.SERIE
           AND S.NUMERO = TO_NUMBER(N.DOCUMENTO)
           AND NVL(S.ID_PARAMETROS_NFE_CONTINGENCIA, -1) = NVL(N.ID_PARAMETROS_NFE_CONTINGENCIA, -1)
          LEFT JOIN OBRIX_VEN.PARAMETROS_NFE_CONTINGENCIA P
            ON P.ID_PARAMETROS_NFE_CONTINGENCIA = N.ID_PARAMETROS_NFE_CONTINGENCIA) X
 WHERE CASE WHEN LENGTH(OBRIX.SO_NUMERO(X.AUTORIZACAO)) > 0 THEN 'N' ELSE 'S' END = :sem_autorizacao
 GROUP BY X.COD_DISP, X.SER, X.NUM_DOC_FIM, X.AUTORIZACAO
 ORDER BY X.COD_DISP, X.SER, MIN(X.NUM_DOC)
