/* Q_RegistroE520 of the first generation: the IPI balance of the period: the debits of the exits
   and the credits of the entries from the lines of E510, the previous credit balance of the
   principal assessment's IPI assessment (:id_apuracao_principal) and its adjustment lines as E530
   writes them: a reversal counts against what it reverses, the reversal of a credit with the other
   debits (VL_OD_IPI), the reversal of a debit with the other credits (VL_OC_IPI). As in E510, only
   the run's documents with an item of an IPI CST are looked up in the notes' categories. Always one
   row. */
SELECT 'E520' REG,
       X.SD_ANT VL_SD_ANT_IPI,
       X.DEB VL_DEB_IPI,
       X.CRED VL_CRED_IPI,
       X.OD VL_OD_IPI,
       X.OC VL_OC_IPI,
       GREATEST(X.SD_ANT + X.CRED + X.OC - X.DEB - X.OD, 0) VL_SC_IPI,
       GREATEST(X.DEB + X.OD - X.SD_ANT - X.CRED - X.OC, 0) VL_SD_IPI
  FROM (SELECT NVL((SELECT MAX(P.SALDO_CREDOR_PERIODO_ANTERIOR) FROM OBRIX_FIS.APURACAO_IPI P
                     WHERE P.ID_APURACAO_IPI = :id_apuracao_principal), 0) SD_ANT,
               NVL((SELECT SUM(L.VALOR) FROM OBRIX_FIS.V_EFD_AJUSTE_IPI_PRIMEIRA L
                     WHERE L.ID_APURACAO_IPI = :id_apuracao_principal AND L.IND_AJ = '0'), 0) OD,
               NVL((SELECT SUM(L.VALOR) FROM OBRIX_FIS.V_EFD_AJUSTE_IPI_PRIMEIRA L
                     WHERE L.ID_APURACAO_IPI = :id_apuracao_principal AND L.IND_AJ = '1'), 0) OC,
               NVL(SUM(CASE WHEN I.CFOP >= 5000 THEN TRUNC(NVL(I.VLR_IPI_ITEM, 0), 2) END), 0) DEB,
               NVL(SUM(CASE WHEN I.CFOP < 5000 THEN TRUNC(NVL(I.VLR_IPI_ITEM, 0), 2) END), 0) CRED
          FROM (SELECT :data_inicial D FROM DUAL) B
          LEFT JOIN (SELECT J.CFOP, J.VLR_IPI_ITEM
                       FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA N
                       JOIN OBRIX_NFE.ITEM_NOTA J ON J.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
                      WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                        AND N.ID_NOTA_FISCAL IN (SELECT K.ID_NOTA_FISCAL
                                                   FROM OBRIX_FIS.TEMP_EFD_NOTA O
                                                   JOIN OBRIX_NFE.ITEM_NOTA K ON K.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
                                                  WHERE TRIM(K.CST_IPI) IS NOT NULL)
                        AND N.DATA_EFD >= :data_inicial AND N.DATA_EFD < TRUNC(:data_final) + 1
                        AND N.LIVRO_FISCAL = 1 AND N.EFD_REGISTROC100 = 1
                        AND N.COD_SIT_NOTA NOT IN ('02', '04')
                        AND TRIM(N.MODELO) IN ('01', '1B', '04', '55')
                        AND TRIM(J.CST_IPI) IS NOT NULL) I ON 1 = 1) X
