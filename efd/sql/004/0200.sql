/* Q_Registro0200 of the first generation: each item an item line names (C170, the run's month
   OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM), each item of the inventory's lines (the products of
   :chave_produtos, the materials of :chave_materiais) and, when the layout writes 1400
   (:escreve_1400), each item of its municipal values (the producers' items, the freight service
   "SERVICO TRANSPORTE"), once, by its code: the product code, else "M" and the material code.
   ALIQ_ICMS is the material's internal rate. An item of a type that requires an NCM and has none
   is written with a blank COD_NCM and SEM_NCM 1: the run lists it (:chave_itens_sem_ncm by its
   material, CODIGO_MATERIAL; :chave_descricoes_sem_ncm by the note's description,
   DESCRICAO_ITEM, when it has no material). */
SELECT '0200' REG,
       X.COD_ITEM,
       SUBSTR(OBRIX.RETIRA_ESPACOS(OBRIX.TIRA_ACENTO(NVL(PR.DESCRICAO, NVL(M.NOME, X.DESCRICAO)))), 1, 250) DESCR_ITEM,
       NVL(SUBSTR(TRIM(NVL(PR.CODIGO_BARRA, M.CODIGO_BARRA)), 1, 250), ' ') COD_BARRA,
       ' ' COD_ANT_ITEM,
       NVL(M.UNIDADE_MEDIDA, X.UNIDADE) UNID_INV,
       NVL(M.CODIGO_TIPO_EFD, NVL(X.TIPO_ITEM, DECODE(X.CODIGO_PRODUTO, NULL, '07', '04'))) TIPO_ITEM,
       NVL(SUBSTR(OBRIX.SO_NUMERO(NVL(M.NCM, X.NCM)), 1, 8), ' ') COD_NCM,
       NVL(M.EX_IPI, ' ') EX_IPI,
       NVL(SUBSTR(OBRIX.SO_NUMERO(NVL(M.NCM, X.NCM)), 1, 2), NVL(X.COD_GEN, ' ')) COD_GEN,
       NVL(SUBSTR(M.COD_LST, 1, 4), ' ') COD_LST,
       NVL(M.ALIQUOTA_ICMS_INTERNA, DECODE(X.TIPO_ITEM, '09', 0)) ALIQ_ICMS,
       NVL(X.CODIGO_MATERIAL, PR.CODIGO_MATERIAL) CODIGO_MATERIAL,
       X.DESCRICAO DESCRICAO_ITEM,
       CASE WHEN SUBSTR(OBRIX.SO_NUMERO(NVL(M.NCM, X.NCM)), 1, 8) IS NOT NULL THEN 0
            WHEN NVL(M.CODIGO_TIPO_EFD, NVL(X.TIPO_ITEM, DECODE(X.CODIGO_PRODUTO, NULL, '07', '04')))
                 IN ('07', '08', '09', '10', '99') THEN 0
            ELSE 1 END SEM_NCM
  FROM (SELECT Y.COD_ITEM, MAX(Y.CODIGO_MATERIAL) CODIGO_MATERIAL, MAX(Y.CODIGO_PRODUTO) CODIGO_PRODUTO,
               MAX(Y.DESCRICAO) DESCRICAO, MAX(Y.UNIDADE) UNIDADE, MAX(Y.NCM) NCM, MAX(Y.TIPO_ITEM) TIPO_ITEM,
               MAX(Y.COD_GEN) COD_GEN
          FROM (SELECT NVL(T.CODIGO_PRODUTO, 'M' || TO_CHAR(T.CODIGO_MATERIAL)) COD_ITEM, T.CODIGO_MATERIAL,
                       T.CODIGO_PRODUTO, T.DESCRICAO, T.UNIDADE_MEDIDA UNIDADE, T.NCM, NULL TIPO_ITEM, NULL COD_GEN
                  FROM OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM T
                UNION ALL
                SELECT P.CODIGO_PRODUTO, P.CODIGO_MATERIAL, P.CODIGO_PRODUTO, NULL, P.UNIDADE_MEDIDA, NULL, NULL,
                       NULL
                  FROM OBRIX_VEN.PRODUTO P
                 WHERE P.CODIGO_PRODUTO IN (SELECT CARACTER FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_produtos)
                UNION ALL
                SELECT 'M' || TO_CHAR(M.CODIGO_MATERIAL), M.CODIGO_MATERIAL, NULL, NULL, M.UNIDADE_MEDIDA, NULL,
                       NULL, NULL
                  FROM OBRIX_MAT.MATERIAL M
                 WHERE M.CODIGO_MATERIAL IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_materiais)
                UNION ALL
                SELECT V.COD_ITEM, V.CODIGO_MATERIAL, V.CODIGO_PRODUTO, V.DESCRICAO, V.UNIDADE_MEDIDA, V.NCM,
                       V.TIPO_ITEM, V.COD_GEN
                  FROM OBRIX_FIS.V_EFD_VALOR_1400_PRIMEIRA V
                 WHERE :escreve_1400 = 1
                   AND V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND V.DATA_EFD >= :data_inicial AND V.DATA_EFD < TRUNC(:data_final) + 1) Y
         GROUP BY Y.COD_ITEM) X
  LEFT JOIN OBRIX_MAT.MATERIAL M ON M.CODIGO_MATERIAL = X.CODIGO_MATERIAL
  LEFT JOIN OBRIX_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = X.CODIGO_PRODUTO
 ORDER BY X.COD_ITEM
