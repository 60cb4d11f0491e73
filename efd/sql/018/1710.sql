/* Q_Registro1710: the cancelled or denied contingency notes and the voided NF-e and CT-e number
   ranges that lie inside the 1700 line's run (:num_doc_ini to :num_doc_fim); per end number the
   lowest start. The cancelled notes are given as the runs of consecutive numbers they form in their
   series, a note whose neighbours are not cancelled a range of its own, its initial number equal
   to its final one (Guia Prático, 1710 field 02, in every version from 2.0.0: "Quando o cancelamento não for
   contínuo, o número inicial deverá ser igual ao número final"; 45 and 50 to 52 cancelled within
   35 to 55 are the ranges 45-45 and 50-52). Every part reads the establishment group, and the notes
   of its own issue only, as 1700 does. */
SELECT '1710' REG,
       TO_CHAR(MIN(R.NUM_DOC_INI)) NUM_DOC_INI,
       TO_CHAR(R.NUM_DOC_FIM) NUM_DOC_FIN
  FROM (SELECT MIN(C.NUMERO) NUM_DOC_INI, MAX(C.NUMERO) NUM_DOC_FIM
          FROM (SELECT V.CODIGO_EMPRESA, V.SERIE, V.NUMERO,
                       V.NUMERO - DENSE_RANK() OVER (PARTITION BY V.CODIGO_EMPRESA, V.SERIE ORDER BY V.NUMERO) TRECHO
                  FROM (SELECT DISTINCT N.CODIGO_EMPRESA, N.SERIE, TO_NUMBER(N.DOCUMENTO) NUMERO
                          FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS N
                         WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                           AND N.REGISTRO_EFD = 'C100'
                           AND N.EMITENTE = 0
                           AND N.CODIGO_FORMA_EMISSAO IN (2, 5)
                           AND N.SITUACAO_NFE IN ('C', 'G')
                           AND N.DATA_EMISSAO < TRUNC(:data_final) + 1
                           AND OBRIX_FIS.DATA_ENTRADA_FISCAL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) >= TRUNC(:data_inicial)
                           AND OBRIX_FIS.DATA_ENTRADA_FISCAL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) < TRUNC(:data_final) + 1
                        UNION
                        SELECT DISTINCT N.CODIGO_EMPRESA, N.SERIE, TO_NUMBER(N.DOCUMENTO) NUMERO
                          FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS N
                         WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                           AND N.REGISTRO_EFD = 'C100'
                           AND N.EMITENTE = 0
                           AND N.CODIGO_FORMA_EMISSAO IN (2, 5)
                           AND N.SITUACAO_NFE IN ('C', 'G')
                           AND N.DATA_EMISSAO >= TRUNC(:data_inicial)
                           AND N.DATA_EMISSAO < TRUNC(:data_final) + 1) V
                 WHERE V.NUMERO BETWEEN :num_doc_ini AND :num_doc_fim) C
         GROUP BY C.CODIGO_EMPRESA, C.SERIE, C.TRECHO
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
