/* Q_RegistroE510: the IPI-bearing items of the establishment group's C100 documents of the period
   per CFOP and IPI CST (incoming by the later of entry and issue date, outgoing by issue date);
   the accounting value counts each document's value once per CFOP and CST. The incoming documents
   are read among the run's (OBRIX_FIS.TEMP_EFD_NOTA) and those whose goods were entered in the
   period (NOTA_ENTRADA's entry date): the later of the two dates falls in the period only so. */
SELECT 'E510' REG,
       Y.CFOP,
       Y.CST_IPI,
       REPLACE(TO_CHAR(TRUNC(SUM(Y.VL_CONT), 2), 'FM9999999999999990.00'), '.', ',') VL_CONT_IPI,
       REPLACE(TO_CHAR(TRUNC(SUM(Y.VL_BC), 2), 'FM9999999999999990.00'), '.', ',') VL_BC_IPI,
       REPLACE(TO_CHAR(TRUNC(SUM(Y.VL_IPI), 2), 'FM9999999999999990.00'), '.', ',') VL_IPI
  FROM (SELECT X.CFOP, X.CST_IPI, X.ID_NOTA_FISCAL, MAX(X.VALOR_DOC) VL_CONT,
               SUM(X.BC) VL_BC, SUM(X.IPI) VL_IPI
          FROM (SELECT LPAD(TO_CHAR(N.CFOP), 4, '0') CFOP, LPAD(NVL(N.CST_IPI, '49'), 2, '0') CST_IPI,
                       N.ID_NOTA_FISCAL, NVL(N.VALOR_TOTAL, 0) VALOR_DOC,
                       NVL(N.BASE_CALCULO_IPI, 0) BC, NVL(N.VLR_IPI_ITEM, 0) IPI
                  FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS N
                 WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND N.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O
                                             UNION ALL
                                             SELECT E.ID_NOTA_FISCAL FROM OBRIX_MAT.NOTA_ENTRADA E
                                              WHERE E.DATA_ENTRADA >= :data_inicial AND E.DATA_ENTRADA < TRUNC(:data_final) + 1)
                   AND NVL(N.VLR_IPI_ITEM, 0) > 0 AND NVL(N.ALIQUOTA_IPI, 0) > 0
                   AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
                   AND N.REGISTRO_EFD = 'C100'
                   AND TRUNC(GREATEST(NVL(N.DATA_ENTRADA, N.DATA_EMISSAO), N.DATA_EMISSAO))
                       BETWEEN :data_inicial AND :data_final
                UNION ALL
                SELECT LPAD(TO_CHAR(S.CFOP), 4, '0'), LPAD(NVL(S.CST_IPI, '99'), 2, '0'),
                       S.ID_NOTA_FISCAL, NVL(S.VALOR_TOTAL, 0),
                       NVL(S.BASE_CALCULO_IPI, 0), NVL(S.VLR_IPI_ITEM, 0)
                  FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS S
                 WHERE S.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND NVL(S.VLR_IPI_ITEM, 0) > 0 AND NVL(S.ALIQUOTA_IPI, 0) > 0
                   AND NVL(S.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
                   AND S.REGISTRO_EFD = 'C100'
                   AND S.DATA_EMISSAO >= :data_inicial AND S.DATA_EMISSAO < TRUNC(:data_final) + 1) X
         GROUP BY X.CFOP, X.CST_IPI, X.ID_NOTA_FISCAL) Y
 GROUP BY Y.CFOP, Y.CST_IPI
 ORDER BY Y.CFOP, Y.CST_IPI
