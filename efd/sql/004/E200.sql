/* Q_RegistroE200 of the first generation: one line per state of the period's ICMS-ST: each state
   of the principal assessment's ST assessments (:id_apuracao_principal), each state where the run
   company is registered as substitute (0015) and each counterpart state of the period's notes of
   C100 (not cancelled or denied) that carry ICMS-ST: the run's documents (OBRIX_FIS.TEMP_EFD_NOTA)
   with an item of ICMS-ST, only those looked up in the notes' categories. UF is not repeated: E210
   of the state follows from UF. */
SELECT 'E200' REG,
       X.UF,
       :data_inicial DT_INI,
       :data_final DT_FIN
  FROM (SELECT S.UF
          FROM OBRIX_FIS.APURACAO_ICMS_ST S
         WHERE S.ID_APURACAO_ICMS = :id_apuracao_principal
        UNION
        SELECT S.UF
          FROM OBRIX_FIS.SUBSTITUTO_TRIBUTARIO S
          JOIN OBRIX_FIS.EMPRESA B ON B.CODIGO_EMPRESA = S.CODIGO_EMPRESA
         WHERE S.CODIGO_EMPRESA = :codigo_empresa
           AND S.UF <> B.UF
           AND TRIM(S.INSCRICAO_ESTADUAL) IS NOT NULL
        UNION
        SELECT E.UF
          FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA N
          JOIN OBRIX_VEN.ENTIDADE E ON E.ID_ENTIDADE = N.ID_ENTIDADE
         WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND N.ID_NOTA_FISCAL IN (SELECT I.ID_NOTA_FISCAL
                                      FROM OBRIX_FIS.TEMP_EFD_NOTA O
                                      JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
                                     WHERE NVL(I.VALOR_ICMS_ST, 0) > 0)
           AND N.DATA_EFD >= :data_inicial AND N.DATA_EFD < TRUNC(:data_final) + 1
           AND N.LIVRO_FISCAL = 1 AND N.EFD_REGISTROC100 = 1
           AND N.COD_SIT_NOTA NOT IN ('02', '04')
           AND TRIM(N.MODELO) IN ('01', '1B', '04', '55')
           AND E.UF IS NOT NULL) X
 WHERE X.UF IS NOT NULL
 ORDER BY X.UF
