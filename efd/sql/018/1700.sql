/* Q_Registro1700: the NF-e of the establishment issued on contingency (issue form 2 or 5), one
   line per device, series and run of numbers: the run ends where the contingency sequence that
   starts at its lowest document ends (OBRIX_NFE.SEQUENCIA_CONTINGENCIA, read for the whole
   period at once through OBRIX_NFE.PPL_SEQUENCIA_CONTINGENCIA: over the note's contingency
   parameter when it has one, else over its series). Incoming notes count by the later of entry
   and issue date. NUMERO_INICIAL and NUMERO_FINAL bound 1710, not written. */
SELECT '1700' REG,
       X.COD_DISP,
       '55' COD_MOD,
       X.SER,
       ' ' SUB,
       TO_CHAR(MIN(X.NUM_DOC)) NUM_DOC_INI,
       TO_CHAR(X.NUM_DOC_FIM) NUM_DOC_FIN,
       X.NUM_AUT,
       MIN(X.NUM_DOC) NUMERO_INICIAL,
       X.NUM_DOC_FIM NUMERO_FINAL
  FROM (SELECT DECODE(N.CODIGO_FORMA_EMISSAO, 2, '02', '01') COD_DISP,
               N.SERIE SER,
               TO_NUMBER(N.DOCUMENTO) NUM_DOC,
               NVL2(N.SERIE, NVL(S.NUMERO_FINAL, TO_NUMBER(N.DOCUMENTO)), NULL) NUM_DOC_FIM,
               NVL(P.NUMERO_AUTORIZACAO, '0') NUM_AUT
          FROM (SELECT DISTINCT V.CODIGO_EMPRESA, V.SERIE, V.DOCUMENTO, V.CODIGO_FORMA_EMISSAO,
                                V.ID_PARAMETROS_NFE_CONTINGENCIA
                  FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V
                 WHERE V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND V.REGISTRO_EFD = 'C100'
                   AND V.CODIGO_FORMA_EMISSAO IN (2, 5)
                   AND V.DATA_EMISSAO < TRUNC(:data_final) + 1
                   AND GREATEST(NVL(V.DATA_ENTRADA, V.DATA_EMISSAO), V.DATA_EMISSAO) >= TRUNC(:data_inicial)
                   AND GREATEST(NVL(V.DATA_ENTRADA, V.DATA_EMISSAO), V.DATA_EMISSAO) < TRUNC(:data_final) + 1
                UNION
                SELECT DISTINCT V.CODIGO_EMPRESA, V.SERIE, V.DOCUMENTO, V.CODIGO_FORMA_EMISSAO,
                                V.ID_PARAMETROS_NFE_CONTINGENCIA
                  FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
                 WHERE V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND V.REGISTRO_EFD = 'C100'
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
 GROUP BY X.COD_DISP, X.SER, X.NUM_DOC_FIM, X.NUM_AUT
 ORDER BY X.COD_DISP, X.SER, MIN(X.NUM_DOC)
