/* Q_RegistroC197: the adjustments of one C100 document (:id_nota_fiscal) under the C195 line that
   carries them (:gera_c197 = 1, the document's first observation): rate differential, FUNDERSUL,
   presumed credit and relieved ICMS (of the outgoing items whatever the company's C197 switch).
   No CAT 66 adjustment. Amounts cut to 2 decimals. The parts are joined by UNION ALL: two equal
   item lines are two C197 lines. A statement of its own, not a switch of the "018" one: "017" and the codes
   before it know no CAT 66 adjustment of an observation (NOTA_FISCAL_AJUSTE "PC"), so their C195 line names
   no observation and this statement reads the document alone, the relieved ICMS of the outgoing items
   whatever the company's C197 switch. */
SELECT 'C197' REG, X.COD_AJ, X.DESCR_COMPL_AJ, X.COD_ITEM,
       NVL(X.BC, 0) VL_BC_ICMS,
       NVL(X.ALIQ, 0) ALIQ_ICMS,
       NVL(X.ICMS, 0) VL_ICMS,
       NVL(X.OUTROS, 0) VL_OUTROS
  FROM (/* The rate differential of the incoming items. */
        SELECT SUBSTR(NVL(TRIM(V.COD_AJUSTE_DIFAL), TRIM(C.CODIGO_AJUSTE_DIF_ALIQUOTA)), 1, 10) COD_AJ, ' ' DESCR_COMPL_AJ,
               NVL(V.CODIGO_PRODUTO, NVL2(V.CODIGO_MATERIAL, 'M' || TO_CHAR(V.CODIGO_MATERIAL), ' ')) COD_ITEM,
               V.BASE_DIFERENCIAL_ALIQUOTA BC, V.DIFERENCIAL_ALIQUOTA_ICMS ALIQ,
               DECODE(E.CONS_DIF_ALIQUOTA_C197, 'I', V.VALOR_ICMS_DIFERENCIAL, 0) ICMS,
               DECODE(E.CONS_DIF_ALIQUOTA_C197, 'O', V.VALOR_ICMS_DIFERENCIAL, 0) OUTROS
          FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V
          JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = V.CODIGO_EMPRESA
          LEFT JOIN OBRIX_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = V.SEQUENCIAL_CATEGORIA_ENTRADA
         WHERE V.ID_NOTA_FISCAL = :id_nota_fiscal
           AND :gera_c197 = 1
           AND E.GERAR_REGISTRO_C197 = 1
           AND V.COD_SIT NOT IN ('02', '03', '04', '05')
           AND V.DIFERENCIAL_ALIQUOTA_ICMS > 0
           AND NVL(TRIM(V.COD_AJUSTE_DIFAL), TRIM(C.CODIGO_AJUSTE_DIF_ALIQUOTA)) IS NOT NULL
        UNION ALL
        /* FUNDERSUL of the outgoing items of an establishment of Mato Grosso do Sul, under the
           adjustment code of its fiscal-book parameters. */
        SELECT P.CODIGO_AJUSTE_FUNDERSUL, ' ', NVL(V.CODIGO_PRODUTO, NVL2(V.CODIGO_MATERIAL, 'M' || TO_CHAR(V.CODIGO_MATERIAL), ' ')), 0, 0, V.VALOR_FUNDERSUL, 0
          FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
          JOIN OBRIX_VEN.CATEGORIA_PEDIDO K ON K.SEQUENCIAL_CATEGORIA_PEDIDO = V.SEQUENCIAL_CATEGORIA_PEDIDO
          JOIN OBRIX_FIS.EMPRESA EF ON EF.CODIGO_EMPRESA = V.CODIGO_EMPRESA
          JOIN OBRIX_FIS.PARAMETRO_LIVROS P ON P.CODIGO_EMPRESA = V.CODIGO_EMPRESA
         WHERE V.ID_NOTA_FISCAL = :id_nota_fiscal
           AND EF.UF = 'MS'
           AND TRIM(P.CODIGO_AJUSTE_FUNDERSUL) IS NOT NULL
           AND :gera_c197 = 1
           AND V.VALOR_FUNDERSUL > 0
           AND V.DATA_EMISSAO >= TO_DATE('01/03/2019', 'DD/MM/YYYY')
        UNION ALL
        /* Presumed credit of the incoming items, per code and rate. */
        SELECT SUBSTR(NVL(TRIM(V.COD_AJUSTE_DIFAL), TRIM(C.CODIGO_AJUSTE_DIF_ALIQUOTA)), 1, 10), 'CRÉDITO PRESUMIDO', ' ',
               SUM(V.BASE_CREDITO_PRESUMIDO), V.ALIQUOTA_CREDITO_PRESUMIDO, SUM(V.VALOR_CREDITO_PRESUMIDO), 0
          FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V
          LEFT JOIN OBRIX_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = V.SEQUENCIAL_CATEGORIA_ENTRADA
         WHERE V.ID_NOTA_FISCAL = :id_nota_fiscal
           AND :gera_c197 = 1
           AND :GERA_REGISTRO_C197 = 1
           AND V.COD_SIT NOT IN ('02', '03', '04', '05')
           AND V.ALIQUOTA_CREDITO_PRESUMIDO > 0 AND V.VALOR_CREDITO_PRESUMIDO > 0
           AND NVL(TRIM(V.COD_AJUSTE_DIFAL), TRIM(C.CODIGO_AJUSTE_DIF_ALIQUOTA)) IS NOT NULL
         GROUP BY SUBSTR(NVL(TRIM(V.COD_AJUSTE_DIFAL), TRIM(C.CODIGO_AJUSTE_DIF_ALIQUOTA)), 1, 10),
                  V.ALIQUOTA_CREDITO_PRESUMIDO
        UNION ALL
        /* Presumed credit of the outgoing items, per code and rate. */
        SELECT SUBSTR(TRIM(V.COD_AJUSTE_CREDITO_PRESUMIDO), 1, 10), 'CRÉDITO PRESUMIDO', ' ',
               SUM(V.BASE_CREDITO_PRESUMIDO), V.ALIQUOTA_CREDITO_PRESUMIDO, SUM(V.VALOR_CREDITO_PRESUMIDO), 0
          FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
         WHERE V.ID_NOTA_FISCAL = :id_nota_fiscal
           AND :gera_c197 = 1
           AND :GERA_REGISTRO_C197 = 1
           AND V.COD_SIT NOT IN ('02', '03', '04', '05')
           AND V.DATA_EMISSAO >= TO_DATE('01/03/2019', 'DD/MM/YYYY')
           AND V.ALIQUOTA_CREDITO_PRESUMIDO > 0 AND V.VALOR_CREDITO_PRESUMIDO > 0
           AND TRIM(V.COD_AJUSTE_CREDITO_PRESUMIDO) IS NOT NULL
         GROUP BY SUBSTR(TRIM(V.COD_AJUSTE_CREDITO_PRESUMIDO), 1, 10), V.ALIQUOTA_CREDITO_PRESUMIDO
        UNION ALL
        /* Relieved ICMS of the items in both directions, per code and rate; the company's switch
           is asked only of the incoming ones. */
        SELECT SUBSTR(TRIM(V.COD_AJUSTE_ICMS_DESONERADO), 1, 10), 'ICMS DESONERADO', ' ',
               SUM(V.BASE_CALCULO_DESONERACAO_ICMS), V.ALIQUOTA_DESONERACAO_ICMS, SUM(V.VALOR_DESONERACAO_ICMS), 0
          FROM (SELECT 0 SAIDA, E.ID_NOTA_FISCAL, E.CODIGO_EMPRESA, E.COD_SIT, E.COD_AJUSTE_ICMS_DESONERADO,
                       E.BASE_CALCULO_DESONERACAO_ICMS, E.ALIQUOTA_DESONERACAO_ICMS, E.VALOR_DESONERACAO_ICMS
                  FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS E
                 WHERE E.ID_NOTA_FISCAL = :id_nota_fiscal
                UNION ALL
                SELECT 1, S.ID_NOTA_FISCAL, S.CODIGO_EMPRESA, S.COD_SIT, S.COD_AJUSTE_ICMS_DESONERADO,
                       S.BASE_CALCULO_DESONERACAO_ICMS, S.ALIQUOTA_DESONERACAO_ICMS, S.VALOR_DESONERACAO_ICMS
                  FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS S
                 WHERE S.ID_NOTA_FISCAL = :id_nota_fiscal
                   AND S.DATA_EMISSAO >= TO_DATE('01/03/2019', 'DD/MM/YYYY')) V
          JOIN OBRIX_FIS.EMPRESA EP ON EP.CODIGO_EMPRESA = V.CODIGO_EMPRESA
         WHERE :gera_c197 = 1
           AND (EP.GERAR_REGISTRO_C197 = 1 OR V.SAIDA = 1)
           AND V.COD_SIT NOT IN ('02', '03', '04', '05')
           AND TRIM(V.COD_AJUSTE_ICMS_DESONERADO) IS NOT NULL
           AND V.ALIQUOTA_DESONERACAO_ICMS > 0 AND V.VALOR_DESONERACAO_ICMS > 0
         GROUP BY SUBSTR(TRIM(V.COD_AJUSTE_ICMS_DESONERADO), 1, 10), V.ALIQUOTA_DESONERACAO_ICMS) X
 ORDER BY X.COD_AJ, X.COD_ITEM
