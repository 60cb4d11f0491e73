/* Q_RegistroE510 of the first generation: the IPI of the period's notes of C100 (their items with
   an IPI CST), one line per CFOP and IPI CST. VL_CONT_IPI is the items' accounting value. Only the
   run's documents with an item of an IPI CST (OBRIX_FIS.TEMP_EFD_NOTA) are looked up in the notes'
   categories: the others have no item to add. */
SELECT 'E510' REG,
       TO_CHAR(I.CFOP) CFOP,
       TRIM(I.CST_IPI) CST_IPI,
       SUM(NVL(I.VALOR_CONTABIL, 0)) VL_CONT_IPI,
       SUM(NVL(I.BASE_CALCULO_IPI, 0)) VL_BC_IPI,
       SUM(NVL(I.VLR_IPI_ITEM, 0)) VL_IPI
  FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA N
  JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND N.ID_NOTA_FISCAL IN (SELECT K.ID_NOTA_FISCAL
                              FROM OBRIX_FIS.TEMP_EFD_NOTA O
                              JOIN OBRIX_NFE.ITEM_NOTA K ON K.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
                             WHERE TRIM(K.CST_IPI) IS NOT NULL)
   AND N.DATA_EFD >= :data_inicial AND N.DATA_EFD < TRUNC(:data_final) + 1
   AND N.LIVRO_FISCAL = 1 AND N.EFD_REGISTROC100 = 1
   AND N.COD_SIT_NOTA NOT IN ('02', '04')
   AND TRIM(N.MODELO) IN ('01', '1B', '04', '55')
   AND TRIM(I.CST_IPI) IS NOT NULL
 GROUP BY I.CFOP, TRIM(I.CST_IPI)
 ORDER BY I.CFOP, TRIM(I.CST_IPI)
