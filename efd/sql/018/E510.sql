/* Q_RegistroE510: every item of the establishment group's C100 documents of the period per CFOP and
   IPI CST, whether or not it bears IPI (incoming by the later of entry and issue date, outgoing by
   issue date; an item without an IPI CST is "49" in, "99" out): VL_CONT_IPI is the accounting
   value of the CFOP's items (the part of the documents' value under that CFOP and CST, as C190
   VL_OPR sums it), VL_BC_IPI and VL_IPI their IPI (Guia Prático, E510: "consolidação dos valores
   do IPI por CFOP e Código de Tributação do IPI", field 04 "Parcela correspondente ao Valor
   Contábil referente ao CFOP e ao Código de Tributação do IPI"). The incoming documents are read
   among the run's (OBRIX_FIS.TEMP_EFD_NOTA) and those whose goods were entered in the period
   (NOTA_ENTRADA's entry date): the later of the two dates falls in the period only so. */
SELECT 'E510' REG,
       X.CFOP,
       X.CST_IPI,
       SUM(X.VL_CONT) VL_CONT_IPI,
       SUM(X.BC) VL_BC_IPI,
       SUM(X.IPI) VL_IPI
  FROM (SELECT LPAD(TO_CHAR(N.CFOP), 4, '0') CFOP, LPAD(NVL(N.CST_IPI, '49'), 2, '0') CST_IPI,
               NVL(N.VALOR_CONTABIL, 0) VL_CONT,
               NVL(N.BASE_CALCULO_IPI, 0) BC, NVL(N.VLR_IPI_ITEM, 0) IPI
          FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS N
         WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND N.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O
                                     UNION ALL
                                     SELECT E.ID_NOTA_FISCAL FROM OBRIX_MAT.NOTA_ENTRADA E
                                      WHERE E.DATA_ENTRADA >= :data_inicial AND E.DATA_ENTRADA < TRUNC(:data_final) + 1)
           AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
           AND N.REGISTRO_EFD = 'C100'
           AND TRUNC(GREATEST(NVL(N.DATA_ENTRADA, N.DATA_EMISSAO), N.DATA_EMISSAO))
               BETWEEN :data_inicial AND :data_final
        UNION ALL
        SELECT LPAD(TO_CHAR(S.CFOP), 4, '0'), LPAD(NVL(S.CST_IPI, '99'), 2, '0'),
               NVL(S.VALOR_CONTABIL, 0),
               NVL(S.BASE_CALCULO_IPI, 0), NVL(S.VLR_IPI_ITEM, 0)
          FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS S
         WHERE S.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND NVL(S.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
           AND S.REGISTRO_EFD = 'C100'
           AND S.DATA_EMISSAO >= :data_inicial AND S.DATA_EMISSAO < TRUNC(:data_final) + 1) X
 GROUP BY X.CFOP, X.CST_IPI
 ORDER BY X.CFOP, X.CST_IPI
