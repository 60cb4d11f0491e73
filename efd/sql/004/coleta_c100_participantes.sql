/* The collection pass of the first generation's C100 notes: the participants their lines name
   beyond COD_PART of C100 (:chave_participantes), so that 0150 lists them: the carriers of C160 and the
   participants of the notes that C113 refers to (the notes a note returns). The run's notes of
   the models that take C160 (NC) and those that return a note (ND) are picked once, so that the
   category views are read only for them, not for every note of the month. */
INSERT INTO OBRIX.CLAUSULA_IN (CHAVE, NUMERO)
WITH NC AS (SELECT F.ID_NOTA_FISCAL FROM OBRIX_FIS.V_EFD_NOTA_MODELO_PRIMEIRA F
             WHERE F.MODELO IN ('01', '04')),
     ND AS (SELECT O.ID_NOTA_FISCAL
              FROM OBRIX_FIS.TEMP_EFD_NOTA O
             WHERE EXISTS (SELECT 1 FROM OBRIX_NFE.NOTA_FISCAL_DEVOLUCAO D
                            WHERE D.ID_NOTA_FISCAL_DEVOLUCAO = O.ID_NOTA_FISCAL))
SELECT DISTINCT :chave_participantes, X.ID_ENTIDADE
  FROM (SELECT S.ID_TRANSPORTADORA ID_ENTIDADE
          FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA N
          JOIN OBRIX_FIS.V_EFD_NOTA_REGISTROS_C R ON R.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
          JOIN OBRIX_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_NOTA_SAIDA = R.SEQUENCIAL_NOTA_SAIDA
         WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND N.ID_NOTA_FISCAL IN (SELECT NC.ID_NOTA_FISCAL FROM NC)
           AND N.DATA_EFD >= :data_inicial AND N.DATA_EFD < TRUNC(:data_final) + 1
           AND N.LIVRO_FISCAL = 1
           AND N.EFD_REGISTROC100 = 1
           AND N.COD_SIT_NOTA NOT IN ('02', '04')
           AND R.MODELO IN ('01', '04')
           AND R.EFD_REGISTROC160 = 1
        UNION
        SELECT O.ID_ENTIDADE
          FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA N
          JOIN OBRIX_FIS.V_EFD_NOTA_REGISTROS_C R ON R.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
          JOIN OBRIX_NFE.NOTA_FISCAL_DEVOLUCAO D ON D.ID_NOTA_FISCAL_DEVOLUCAO = N.ID_NOTA_FISCAL
          JOIN OBRIX_NFE.NOTA_FISCAL O ON O.ID_NOTA_FISCAL = D.ID_NOTA_FISCAL_REFERENCIADA
         WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND N.ID_NOTA_FISCAL IN (SELECT ND.ID_NOTA_FISCAL FROM ND)
           AND N.DATA_EFD >= :data_inicial AND N.DATA_EFD < TRUNC(:data_final) + 1
           AND N.LIVRO_FISCAL = 1
           AND N.EFD_REGISTROC100 = 1
           AND TRIM(N.MODELO) IN ('01', '1B', '04', '55')
           AND N.COD_SIT_NOTA NOT IN ('02', '04')
           AND R.EFD_REGISTROC110 = 1
           AND R.EFD_REGISTROC113 = 1) X
 WHERE X.ID_ENTIDADE IS NOT NULL
