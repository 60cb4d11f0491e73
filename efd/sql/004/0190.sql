/* Q_Registro0190 of the first generation: each unit an item line names (C170, the run's month
   OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM), the inventory units of their items (0200 UNID_INV), the
   units of the inventory's lines (the products of :chave_produtos, the materials of :chave_materiais, the units of :chave_unidades) and, when the layout
   writes 1400 (:escreve_1400), the units of the items of its municipal values and of their materials.
   Each distinct unit and material of the run's month is looked up once, not once per item line. */
SELECT '0190' REG,
       U.UNIDADE_MEDIDA UNID,
       NVL(SUBSTR(OBRIX.RETIRA_ESPACOS(U.DESCRICAO), 1, 60), U.UNIDADE_MEDIDA) DESCR
  FROM OBRIX_MAT.UNIDADE_MEDIDA U
 WHERE U.UNIDADE_MEDIDA IN
       (SELECT NVL(T.UNIDADE_MEDIDA, M.UNIDADE_MEDIDA)
          FROM (SELECT DISTINCT T.UNIDADE_MEDIDA, T.CODIGO_MATERIAL
                  FROM OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM T) T
          LEFT JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = T.CODIGO_MATERIAL
        UNION
        SELECT M.UNIDADE_MEDIDA
          FROM (SELECT DISTINCT T.CODIGO_MATERIAL FROM OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM T) T
          JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = T.CODIGO_MATERIAL
        UNION
        SELECT M.UNIDADE_MEDIDA
          FROM OBRIX_MAT.MATERIAL M
         WHERE M.CODIGO_MATERIAL IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_materiais)
        UNION
        SELECT NVL(M.UNIDADE_MEDIDA, P.UNIDADE_MEDIDA)
          FROM OBRIX_VEN.PRODUTO P
          LEFT JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = P.CODIGO_MATERIAL
         WHERE P.CODIGO_PRODUTO IN (SELECT CARACTER FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_produtos)
        UNION
        SELECT K.CARACTER FROM OBRIX.CLAUSULA_IN K WHERE K.CHAVE = :chave_unidades
        UNION
        SELECT NVL(M.UNIDADE_MEDIDA, V.UNIDADE_MEDIDA)
          FROM OBRIX_FIS.V_EFD_VALOR_1400_PRIMEIRA V
          LEFT JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = V.CODIGO_MATERIAL
         WHERE :escreve_1400 = 1
           AND V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND V.DATA_EFD >= :data_inicial AND V.DATA_EFD < TRUNC(:data_final) + 1)
 ORDER BY U.UNIDADE_MEDIDA
