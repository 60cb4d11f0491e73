/* The collection pass of blocks C and D: the items (:chave_produtos products, :chave_materiais
   materials), units (:chave_unidades) and participants (:chave_participantes) that their lines
   beyond the item lines C170 name, so that block 0 lists them: the items of the adjustment lines
   C197 and D197 (rate differential, FUNDERSUL; those of D197 only where the layout writes D197, run
   value :escreve_d197), the items of D110, the carriers of C160, the items, units and participants
   of the communication documents' item lines D510 and of the fiscal-printer item lines C470. The
   period's document item lines of the run's companies are the run's month, read once
   (OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM, filled by mes_itens). */
INSERT INTO OBRIX.CLAUSULA_IN (CHAVE, CARACTER, NUMERO)
SELECT DISTINCT K.CHAVE,
       CASE K.CHAVE WHEN :chave_produtos THEN X.P
                    WHEN :chave_materiais THEN TO_CHAR(X.M)
                    WHEN :chave_unidades THEN X.U END,
       CASE K.CHAVE WHEN :chave_materiais THEN X.M WHEN :chave_participantes THEN X.E END
  FROM (/* Rate differential adjustments of the incoming documents with observations (C197, D197). */
        SELECT V.CODIGO_PRODUTO P, V.CODIGO_MATERIAL M, NULL U, NULL E
          FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V
          JOIN OBRIX_FIS.EMPRESA EP ON EP.CODIGO_EMPRESA = V.CODIGO_EMPRESA
          LEFT JOIN OBRIX_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = V.SEQUENCIAL_CATEGORIA_ENTRADA
         WHERE V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND OBRIX_FIS.DATA_ENTRADA_FISCAL(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) >= :data_inicial
           AND OBRIX_FIS.DATA_ENTRADA_FISCAL(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) < TRUNC(:data_final) + 1
           AND V.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O)
           AND ((V.REGISTRO_EFD = 'C100' AND EP.GERAR_REGISTRO_C197 = 1)
                OR (V.REGISTRO_EFD = 'D100' AND EP.GERAR_REGISTRO_D197 = 1 AND :escreve_d197 = 1))
           AND V.COD_SIT NOT IN ('02', '03', '04', '05')
           AND V.DIFERENCIAL_ALIQUOTA_ICMS > 0
           AND NVL(TRIM(V.COD_AJUSTE_DIFAL), TRIM(C.CODIGO_AJUSTE_DIF_ALIQUOTA)) IS NOT NULL
           AND EXISTS (SELECT 1 FROM OBRIX_FIS.OBSERVACAO_LIVRO O
                        WHERE O.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL AND TRIM(O.DESCRICAO) IS NOT NULL)
        UNION ALL
        /* FUNDERSUL of the outgoing documents with observations (C197, D197) of an establishment
           of Mato Grosso do Sul whose fiscal-book parameters give its adjustment code. */
        SELECT V.CODIGO_PRODUTO, V.CODIGO_MATERIAL, NULL, NULL
          FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
          JOIN OBRIX_VEN.CATEGORIA_PEDIDO K ON K.SEQUENCIAL_CATEGORIA_PEDIDO = V.SEQUENCIAL_CATEGORIA_PEDIDO
          JOIN OBRIX_FIS.EMPRESA EF ON EF.CODIGO_EMPRESA = V.CODIGO_EMPRESA
          JOIN OBRIX_FIS.PARAMETRO_LIVROS P ON P.CODIGO_EMPRESA = V.CODIGO_EMPRESA
         WHERE V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND EF.UF = 'MS'
           AND TRIM(P.CODIGO_AJUSTE_FUNDERSUL) IS NOT NULL
           AND V.DATA_EMISSAO >= :data_inicial AND V.DATA_EMISSAO < TRUNC(:data_final) + 1
           AND V.DATA_EMISSAO >= TO_DATE('01/03/2019', 'DD/MM/YYYY')
           AND (V.REGISTRO_EFD = 'C100' OR (V.REGISTRO_EFD = 'D100' AND :escreve_d197 = 1))
           AND V.COD_SIT NOT IN ('02', '03', '04', '05')
           AND V.VALOR_FUNDERSUL > 0
           AND EXISTS (SELECT 1 FROM OBRIX_FIS.OBSERVACAO_LIVRO O
                        WHERE O.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL AND TRIM(O.DESCRICAO) IS NOT NULL)
        UNION ALL
        /* The communication documents: their participants and the item lines of the outgoing ones. */
        SELECT CASE WHEN V.TIPO_DOCUMENTO = 1 AND V.GERAREGISTROITEM = 1 THEN V.CODIGO_PRODUTO END,
               CASE WHEN V.TIPO_DOCUMENTO = 1 AND V.GERAREGISTROITEM = 1 THEN V.CODIGO_MATERIAL END,
               CASE WHEN V.TIPO_DOCUMENTO = 1 AND V.GERAREGISTROITEM = 1 THEN TRIM(V.UNIDADE_MEDIDA) END,
               V.ID_ENTIDADE
          FROM OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM V
         WHERE V.REGISTRO_EFD = 'D500'
           AND NOT (V.TIPO_DOCUMENTO = 1 AND :PERFIL_DO_ARQUIVO = 'B')
        UNION ALL
        /* The items of the outgoing transport documents of model 07 (D110). */
        SELECT V.CODIGO_PRODUTO, V.CODIGO_MATERIAL, NULL, NULL
          FROM OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM V
         WHERE V.REGISTRO_EFD = 'D100'
           AND V.TIPO_DOCUMENTO = 1
           AND TRIM(V.MODELO) = '07'
        UNION ALL
        /* The carriers of the outgoing paper invoices (C160), found among the run's month. */
        SELECT NULL, NULL, NULL, V.ID_TRANSPORTADORA
          FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
         WHERE V.ID_NOTA_FISCAL IN (SELECT D.ID_NOTA_FISCAL
                                      FROM OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM D
                                     WHERE D.TIPO_DOCUMENTO = 1
                                       AND D.REGISTRO_EFD = 'C100'
                                       AND TRIM(D.MODELO) IN ('01', '04'))
           AND V.ID_TRANSPORTADORA IS NOT NULL
        UNION ALL
        /* The fiscal-printer sales' item lines (C470): only the sales a Z reduction counts, as
           a sale no reduction takes has no C460/C470 line. */
        SELECT V.CODIGO_PRODUTO, V.CODIGO_MATERIAL, TRIM(V.UNIDADE_MEDIDA), NULL
          FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
         WHERE V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND V.DATA_EMISSAO >= :data_inicial AND V.DATA_EMISSAO < TRUNC(:data_final) + 1
           AND V.REGISTRO_EFD = 'C400'
           AND V.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O WHERE O.REGISTRO_EFD = 'C400')
           AND V.COD_SIT NOT IN ('02', '03', '04', '05')
           AND NVL(V.QUANTIDADE, 0) > 0
           AND EXISTS (SELECT 1 FROM OBRIX_FIS.V_EFD_VENDA_REDUCAO_Z Z WHERE Z.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL)) X
 CROSS JOIN (SELECT :chave_produtos CHAVE FROM DUAL UNION ALL SELECT :chave_materiais FROM DUAL
             UNION ALL SELECT :chave_unidades FROM DUAL UNION ALL SELECT :chave_participantes FROM DUAL) K
 WHERE (K.CHAVE = :chave_produtos AND X.P IS NOT NULL)
    OR (K.CHAVE = :chave_materiais AND X.P IS NULL AND X.M IS NOT NULL)
    OR (K.CHAVE = :chave_unidades AND X.U IS NOT NULL)
    OR (K.CHAVE = :chave_participantes AND X.E IS NOT NULL)
