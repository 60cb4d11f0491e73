/* Q_Registro0190: every unit that a later line uses: the units of the period's item lines (C170:
   document items that generate item records, with a quantity the line writes), the inventory units of their items (0200 UNID_INV), the units of
   the fixed assets' entry items and of the items of their exits in the period (:chave_bens), the units of
   the items the collection passes listed (:chave_materiais and :chave_produtos) and every unit in
   :chave_unidades.
   The period's document item lines of the run's companies are the run's month, read once
   (OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM, filled by mes_itens), each distinct item and unit of it
   looked up once. */
SELECT '0190' REG,
       U.UNIDADE_MEDIDA UNID,
       NVL(SUBSTR(OBRIX.RETIRA_ESPACOS(U.DESCRICAO), 1, 60), U.UNIDADE_MEDIDA) DESCR
  FROM OBRIX_MAT.UNIDADE_MEDIDA U
 WHERE U.UNIDADE_MEDIDA IN
       (SELECT NVL(D.UNIDADE_MEDIDA, NVL(P.UNIDADE_MEDIDA, M.UNIDADE_MEDIDA))
          FROM (SELECT DISTINCT D.UNIDADE_MEDIDA, D.CODIGO_PRODUTO, D.CODIGO_MATERIAL
                  FROM OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM D
                 WHERE D.REGISTRO_EFD IN ('C100', 'C400', 'C500', 'D100', 'D500')
                   AND NOT (D.TIPO_DOCUMENTO = 0 AND D.REGISTRO_EFD = 'D100')
                   AND D.GERA_ITEM = 1
                   AND TRUNC(NVL(D.QUANTIDADE, 0), 3) > 0
                   AND (D.CODIGO_PRODUTO IS NOT NULL OR D.CODIGO_MATERIAL IS NOT NULL)) D
          LEFT JOIN OBRIX_VEN.PRODUTO P ON P.CODIGO_PRODUTO = D.CODIGO_PRODUTO
          LEFT JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = D.CODIGO_MATERIAL
        UNION
        SELECT M.UNIDADE_MEDIDA
          FROM (SELECT DISTINCT D.CODIGO_MATERIAL
                  FROM OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM D
                 WHERE D.REGISTRO_EFD IN ('C100', 'C400', 'C500', 'D100', 'D500')
                   AND NOT (D.TIPO_DOCUMENTO = 0 AND D.REGISTRO_EFD = 'D100')
                   AND D.GERA_ITEM = 1
                   AND TRUNC(NVL(D.QUANTIDADE, 0), 3) > 0) D
          JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = D.CODIGO_MATERIAL
        UNION
        /* The receiving material's unit of a bought cattle species' item (0200 UNID_INV). */
        SELECT M.UNIDADE_MEDIDA
          FROM (SELECT DISTINCT D.CODIGO_PRODUTO
                  FROM OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM D
                 WHERE D.TIPO_DOCUMENTO = 0
                   AND D.REGISTRO_EFD IN ('C100', 'C400', 'C500', 'D500')
                   AND D.GERA_ITEM = 1) D
          JOIN OBRIX_VEN.PRODUTO GP ON GP.CODIGO_PRODUTO = D.CODIGO_PRODUTO
          JOIN OBRIX_PEC.ESPECIE_GADO G ON G.SEQUENCIAL_PRODUTO = GP.SEQUENCIAL_PRODUTO
          JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = G.CODIGO_MATERIAL_RECEBIMENTO
        UNION
        SELECT NVL(M.UNIDADE_MEDIDA, I.UNIDADE_MEDIDA)
          FROM OBRIX_FIS.BEM B
          JOIN OBRIX_MAT.ITEM_ENTRADA IE ON IE.SEQUENCIAL_ITEM_ENTRADA = B.SEQUENCIAL_ITEM_ENTRADA
          JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_ITEM_NOTA = IE.ID_ITEM_NOTA
          LEFT JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL
         WHERE B.ID_BEM IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_bens)
        UNION
        SELECT I.UNIDADE_MEDIDA
          FROM OBRIX_FIS.BEM B
          JOIN OBRIX_VEN.ITEM_SAIDA_PRODUTO SP ON SP.SEQUENCIAL_ITEM_SAIDA = B.SEQUENCIAL_ITEM_SAIDA
          JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_ITEM_NOTA = SP.ID_ITEM_NOTA
         WHERE B.ID_BEM IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_bens)
           AND B.DATA_BAIXA BETWEEN :data_inicial AND :data_final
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
        SELECT K.CARACTER
          FROM OBRIX.CLAUSULA_IN K
         WHERE K.CHAVE = :chave_unidades)
 ORDER BY U.UNIDADE_MEDIDA
