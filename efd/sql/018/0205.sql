/* Q_Registro0205: the item's most recent former description changed in the period, from the
   field-change history (products: DESCRICAO, DESCRICAO_FATURAMENTO, DESCRICAO_EXPORTACAO of the
   product, logged under the product code or under the material code of its main product;
   materials, item code "M" + code: NOME). DT_INI: since when the old value held (the
   earliest change of the period that set it, else the creation date, else the period start). */
SELECT '0205' REG,
       NVL(SUBSTR(OBRIX.RETIRA_ESPACOS(OBRIX.TIRA_ACENTO(L.VALOR_ANTERIOR)), 1, 250), 'SEM DESCRICAO ANTERIOR') DESCR_ANT_ITEM,
       GREATEST(NVL((SELECT MIN(TRUNC(L2.DATA))
                               FROM OBRIX.PARAMETRO_LOG L2
                              WHERE L2.TABELA = L.TABELA
                                AND L2.CHAVE = L.CHAVE
                                AND L2.CAMPO = L.CAMPO
                                AND L2.VALOR_NOVO = L.VALOR_ANTERIOR
                                AND L2.DATA >= :data_inicial
                                AND L2.DATA < L.DATA),
                            NVL(TRUNC(NVL(P.DATA_CADASTRO, M.DATA_CADASTRO)), :data_inicial)),
                        :data_inicial) DT_INI,
       TRUNC(L.DATA) DT_FIM,
       ' ' COD_ANT_ITEM
  FROM OBRIX.PARAMETRO_LOG L
  LEFT JOIN OBRIX_VEN.PRODUTO P ON L.TABELA = 'OBRIX_VEN.PRODUTO' AND P.CODIGO_PRODUTO = :cod_item
  LEFT JOIN OBRIX_MAT.MATERIAL M ON L.TABELA = 'OBRIX_MAT.MATERIAL' AND 'M' || L.CHAVE = :cod_item
                                 AND TO_CHAR(M.CODIGO_MATERIAL) = L.CHAVE
 WHERE L.ID_PARAMETRO_LOG =
       (SELECT MAX(L3.ID_PARAMETRO_LOG)
          FROM OBRIX.PARAMETRO_LOG L3
         WHERE ((L3.TABELA = 'OBRIX_VEN.PRODUTO'
                 AND L3.CAMPO IN ('DESCRICAO', 'DESCRICAO_FATURAMENTO', 'DESCRICAO_EXPORTACAO')
                 AND (L3.CHAVE = :cod_item OR L3.CHAVE = TO_CHAR(:codigo_material)))
             OR (L3.TABELA = 'OBRIX_MAT.MATERIAL' AND L3.CAMPO = 'NOME' AND 'M' || L3.CHAVE = :cod_item))
           AND L3.DATA >= :data_inicial
           AND L3.DATA < TRUNC(:data_final) + 1)
