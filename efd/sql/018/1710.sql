/* Q_Registro1710: the cancelled or denied contingency notes and the voided NF-e and CT-e number
   ranges that lie inside the 1700 line's run (:num_doc_ini to :num_doc_fim); per end number the
   lowest start. A note's run ends as in 1700. Every part reads the establishment group. */
SELECT '1710' REG,
       TO_CHAR(MIN(R.NUM_DOC_INI)) NUM_DOC_INI,
       TO_CHAR(R.NUM_DOC_FIM) NUM_DOC_FIN
  FROM (SELECT TO_NUMBER(V.DOCUMENTO) NUM_DOC_INI,
               NVL2(V.SERIE, NVL(S.NUMERO_FINAL, TO_NUMBER(V.DOCUMENTO)), NULL) NUM_DOC_FIM
          FROM (SELECT DISTINCT N.CODIGO_EMPRESA, N.SERIE, N.DOCUMENTO, N.ID_PARAMETROS_NFE_CONTINGENCIA
                  FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS N
                 WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND N.REGISTRO_EFD = 'C100'
                   AND N.CODIGO_FORMA_EMISSAO IN (2, 5)
                   AND N.SITUACAO_NFE IN ('C', 'G')
                   AND N.DATA_EMISSAO < TRUNC(:data_final) + 1
                   AND GREATEST(NVL(N.DATA_ENTRADA, N.DATA_EMISSAO), N.DATA_EMISSAO) >= TRUNC(:data_inicial)
                   AND GREATEST(NVL(N.DATA_ENTRADA, N.DATA_EMISSAO), N.DATA_EMISSAO) < TRUNC(:data_final) + 1
                UNION
                SELECT DISTINCT N.CODIGO_EMPRESA, N.SERIE, N.DOCUMENTO, N.ID_PARAMETROS_NFE_CONTINGENCIA
                  FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS N
                 WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND N.REGISTRO_EFD = 'C100'
                   AND N.CODIGO_FORMA_EMISSAO IN (2, 5)
                   AND N.SITUACAO_NFE IN ('C', 'G')
                   AND N.DATA_EMISSAO >= TRUNC(:data_inicial)
                   AND N.DATA_EMISSAO < TRUNC(:data_final) + 1) V
          LEFT JOIN (SELECT DISTINCT *
                       FROM TABLE(OBRIX_NFE.PPL_SEQUENCIA_CONTINGENCIA(:data_inicial, :data_final, 5))) S
            ON S.CODIGO_EMPRESA = V.CODIGO_EMPRESA
           AND S.SERIE = V.SERIE
           AND S.NUMERO = TO_NUMBER(V.DOCUMENTO)
           AND NVL(S.ID_PARAMETROS_NFE_CONTINGENCIA, -1) = NVL(V.ID_PARAMETROS_NFE_CONTINGENCIA, -1)
         WHERE TO_NUMBER(V.DOCUMENTO) BETWEEN :num_doc_ini AND :num_doc_fim
        UNION ALL
        SELECT I.NUMERO_INICIAL, I.NUMERO_FINAL
          FROM OBRIX_MAT.INUTILIZACAO_NFE I
         WHERE I.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND I.DATA >= TRUNC(:data_inicial)
           AND I.DATA < TRUNC(:data_final) + 1
        UNION ALL
        SELECT T.NUM_DOC_INI, T.NUM_DOC_FIM
          FROM OBRIX_FIS.CTE_INUTILIZACAO T
         WHERE T.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND T.DATA >= TRUNC(:data_inicial)
           AND T.DATA < TRUNC(:data_final) + 1) R
 WHERE R.NUM_DOC_INI >= :num_doc_ini
   AND R.NUM_DOC_FIM <= :num_doc_fim
 GROUP BY R.NUM_DOC_FIM
 ORDER BY MIN(R.NUM_DOC_INI)
