/* The collection pass of the first generation: the suppliers of the last entries that C176 names
   (:chave_participantes) under the item lines of the outgoing notes of model 01, 1B or 04, so that 0150 lists
   them: per item, the company's latest incoming note in the books up to the exit's date with the same
   material and an ST base. The run's outgoing notes of those models (D) are picked once, so that
   the category views are read only for them, not for every note of the month. */
INSERT INTO OBRIX.CLAUSULA_IN (CHAVE, NUMERO)
WITH D AS (SELECT F.ID_NOTA_FISCAL FROM OBRIX_FIS.V_EFD_NOTA_MODELO_PRIMEIRA F
            WHERE F.TIPO_DOCUMENTO = 1
              AND F.MODELO IN ('01', '1B', '04'))
SELECT DISTINCT :chave_participantes, X.ID_ENTIDADE
  FROM (SELECT E.ID_ENTIDADE,
               ROW_NUMBER() OVER (PARTITION BY S.ID_ITEM_NOTA
                                  ORDER BY E.DATA_EFD DESC, E.ID_NOTA_FISCAL DESC, EI.ID_ITEM_NOTA DESC) ORDEM
          FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA N
          JOIN OBRIX_FIS.V_EFD_NOTA_REGISTROS_C R ON R.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
          JOIN OBRIX_NFE.ITEM_NOTA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
          JOIN OBRIX_NFE.ITEM_NOTA EI ON EI.CODIGO_MATERIAL = S.CODIGO_MATERIAL AND EI.TIPO_DOCUMENTO = 0
          JOIN OBRIX_FIS.V_EFD_NOTA_CATEGORIA E ON E.ID_NOTA_FISCAL = EI.ID_NOTA_FISCAL
         WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND N.ID_NOTA_FISCAL IN (SELECT D.ID_NOTA_FISCAL FROM D)
           AND N.DATA_EFD >= :data_inicial AND N.DATA_EFD < TRUNC(:data_final) + 1
           AND N.TIPO_DOCUMENTO = 1
           AND N.LIVRO_FISCAL = 1
           AND N.EFD_REGISTROC100 = 1
           AND N.EFD_REGISTROC170 = 1
           AND N.COD_SIT_NOTA NOT IN ('02', '04')
           AND TRIM(N.MODELO) IN ('01', '1B', '04')
           AND R.EFD_REGISTROC176 = 1
           AND E.CODIGO_EMPRESA = N.CODIGO_EMPRESA
           AND E.LIVRO_FISCAL = 1
           AND E.COD_SIT_NOTA NOT IN ('02', '04')
           AND E.DATA_EFD < TRUNC(N.DATA_EMISSAO) + 1
           AND NVL(EI.BASE_CALCULO_ICMS_ST, 0) > 0
           AND NVL(EI.QUANTIDADE, 0) > 0) X
 WHERE X.ORDEM = 1
