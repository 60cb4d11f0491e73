/* Q_Registro1710: the cancelled or denied contingency notes and the voided NF-e and CT-e number
   ranges that lie inside the 1700 line's run; per end number the lowest start. Every part reads
   the establishment group (the same CNPJ and state registration). */
SELECT '1710' REG,
       TO_CHAR(MIN(R.NUM_DOC_INI)) NUM_DOC_INI,
       TO_CHAR(R.NUM_DOC_FIM) NUM_DOC_FIN
  FROM (SELECT TO_NUMBER(V.DOCUMENTO) NUM_DOC_INI,
               OBRIX_NFE.SEQUENCIA_CONTINGENCIA(:data_inicial, :data_final, TO_NUMBER(V.DOCUMENTO), V.CODIGO_EMPRESA,
                                                V.SERIE, V.ID_PARAMETROS_NFE_CONTINGENCIA) NUM_DOC_FIM
          FROM (SELECT DISTINCT N.CODIGO_EMPRESA, N.SERIE, N.DOCUMENTO, N.ID_PARAMETROS_NFE_CONTINGENCIA
                  FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS N
                 WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5)
                   AND N.REGISTRO_EFD = 'C100'
                   AND N.CODIGO_FORMA_EMISSAO IN (2, 5)
                   AND N.SITUACAO_NFE IN ('C', 'G')
                   AND TRUNC(GREATEST(NVL(N.DATA_ENTRADA, N.DATA_EMISSAO), N.DATA_EMISSAO))
                       BETWEEN :data_inicial AND :data_final
                UNION
                SELECT DISTINCT N.CODIGO_EMPRESA, N.SERIE, N.DOCUMENTO, N.ID_PARAMETROS_NFE_CONTINGENCIA
                  FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS N
                 WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5)
                   AND N.REGISTRO_EFD = 'C100'
                   AND N.CODIGO_FORMA_EMISSAO IN (2, 5)
                   AND N.SITUACAO_NFE IN ('C', 'G')
                   AND TRUNC(N.DATA_EMISSAO) BETWEEN :data_inicial AND :data_final) V
        UNION ALL
        SELECT I.NUMERO_INICIAL, I.NUMERO_FINAL
          FROM OBRIX_MAT.INUTILIZACAO_NFE I
         WHERE I.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5)
           AND TRUNC(I.DATA) BETWEEN :data_inicial AND :data_final
        UNION ALL
        SELECT T.NUM_DOC_INI, T.NUM_DOC_FIM
          FROM OBRIX_FIS.CTE_INUTILIZACAO T
         WHERE T.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = 5)
           AND TRUNC(T.DATA) BETWEEN :data_inicial AND :data_final) R
 WHERE R.NUM_DOC_INI >= :num_doc_ini
   AND R.NUM_DOC_FIM <= :num_doc_fim
 GROUP BY R.NUM_DOC_FIM
 ORDER BY MIN(R.NUM_DOC_INI)
