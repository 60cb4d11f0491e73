/* Q_RegistroE510: every item of the establishment group's C100 documents of the period per CFOP and
   IPI CST, whether or not it bears IPI (incoming by the day it enters the books,
   OBRIX_FIS.DATA_ENTRADA_FISCAL, as C100, C190 and E520 date it, so that E520's credit is the sum of
   E510's entries; outgoing by issue date; an item without an IPI CST keeps it empty, as its C170
   line writes it, so that E510 groups the lines C170 writes and no code is made up for them):
   VL_CONT_IPI is the accounting
   value of the CFOP's items (the part of the documents' value under that CFOP and CST, as C190
   VL_OPR sums it), VL_BC_IPI and VL_IPI their IPI (Guia Prático, E510: "consolidação dos valores
   do IPI por CFOP e Código de Tributação do IPI", field 04 "Parcela correspondente ao Valor
   Contábil referente ao CFOP e ao Código de Tributação do IPI"). The documents are read among the
   run's (OBRIX_FIS.TEMP_EFD_NOTA: the companies' documents issued or entered in the period, each
   with its direction).
   The items are summed per CFOP and stored CST first, and the sums of the same padded codes then
   added up, so that the codes are formed once per sum, not once per item; a sum of no value
   (every item's value null) is 0. */
SELECT 'E510' REG,
       LPAD(TO_CHAR(Y.CFOP), 4, '0') CFOP,
       NVL(LPAD(Y.CST_IPI, 2, '0'), ' ') CST_IPI,
       NVL(SUM(Y.VL_CONT), 0) VL_CONT_IPI,
       NVL(SUM(Y.BC), 0) VL_BC_IPI,
       NVL(SUM(Y.IPI), 0) VL_IPI
  FROM (SELECT X.CFOP, X.CST_IPI, SUM(X.VL_CONT) VL_CONT, SUM(X.BC) BC, SUM(X.IPI) IPI
          FROM (SELECT N.CFOP, N.CST_IPI,
                       N.VALOR_CONTABIL VL_CONT, N.BASE_CALCULO_IPI BC, N.VLR_IPI_ITEM IPI
                  FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS N
                 WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND N.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O
                                             WHERE O.TIPO_DOCUMENTO = 0)
                   AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
                   AND N.REGISTRO_EFD = 'C100'
                   AND OBRIX_FIS.DATA_ENTRADA_FISCAL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) >= :data_inicial
                   AND OBRIX_FIS.DATA_ENTRADA_FISCAL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) < TRUNC(:data_final) + 1
                UNION ALL
                SELECT S.CFOP, S.CST_IPI, S.VALOR_CONTABIL, S.BASE_CALCULO_IPI, S.VLR_IPI_ITEM
                  FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS S
                 WHERE S.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND S.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O
                                             WHERE O.TIPO_DOCUMENTO = 1)
                   AND NVL(S.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
                   AND S.REGISTRO_EFD = 'C100'
                   AND S.DATA_EMISSAO >= :data_inicial AND S.DATA_EMISSAO < TRUNC(:data_final) + 1) X
         GROUP BY X.CFOP, X.CST_IPI) Y
 GROUP BY LPAD(TO_CHAR(Y.CFOP), 4, '0'), LPAD(Y.CST_IPI, 2, '0')
 ORDER BY 2, 3
