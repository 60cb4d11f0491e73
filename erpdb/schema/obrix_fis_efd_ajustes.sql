-- ============================================================================
-- The document adjustments (C197, D197) as amounts the assessment counts.
-- ============================================================================

-- One row per adjustment line a document carries under its first book observation without a
-- CAT 66 adjustment (its own adjustments) or under the observation of a CAT 66 adjustment,
-- with the VL_ICMS the line writes (cut to 2 decimals): the rate differential of the incoming
-- items where the company's switch sends it to VL_ICMS (C197 of a C100 document, D197 of a
-- D100), the FUNDERSUL of the outgoing items of an establishment of Mato Grosso do Sul, the
-- presumed credit of the items (ORIGEM "CP": only where the assessment writes it), the
-- relieved ICMS and the CAT 66 adjustments. DATA_EFD dates the document as the file does.
-- CLASSE is where the assessment counts VL_ICMS, by the code's third and fourth characters (the
-- E110 rules of the EFD guide): "D" other debits ("3", "4", "5" with "0" or "3" to "8"), "C"
-- other credits ("0", "1", "2" with the same), "E" deductions ("6" with "0"), "X" special debits
-- paid outside the assessment ("7" with "0"), but for those the assessment books as its own
-- lines paid outside it: the FUNDERSUL (its fund lines) and the rate differential of a company
-- that books it as assessment lines; Null for the others (ST and DIFAL codes, informative codes).
--
-- A reader of one period (DATA_EFD between two values it binds) has its bounds applied inside every
-- branch, to each document as it is met and before the look-ups per document: DATA_EFD is the date
-- of the document's header (the later of entry and issue for an incoming document, the issue for an
-- outgoing one), and each summed branch groups by it (a document has one date), so the bounds pass
-- its grouping. Whether a document is in the EFD file (has rows in V_EFD_DOCUMENTO_ITEM: an
-- incoming document not cancelled, denied or unused, an outgoing one of the same kind that is no
-- NFC-e) is looked up per document in the two document views, and a book observation's CAT 66
-- adjustments through their own index.

CREATE INDEX OBRIX_NFE.IX_NFA_OBSERVACAO ON OBRIX_NFE.NOTA_FISCAL_AJUSTE (ID_OBSERVACAO_LIVRO);

-- The amounts a branch starts from (an item with a rate differential, a FUNDERSUL, a presumed credit,
-- a relieved ICMS): each branch reads the items that carry its amount, not every item.
CREATE INDEX OBRIX_NFE.IX_ITEM_NOTA_DIFERENCIAL ON OBRIX_NFE.ITEM_NOTA (DIFERENCIAL_ALIQUOTA_ICMS);

CREATE INDEX OBRIX_NFE.IX_ITEM_NOTA_FUNDERSUL ON OBRIX_NFE.ITEM_NOTA (VALOR_FUNDERSUL);

CREATE INDEX OBRIX_NFE.IX_ITEM_NOTA_CREDITO_PRESUMIDO ON OBRIX_NFE.ITEM_NOTA (VALOR_CREDITO_PRESUMIDO);

CREATE INDEX OBRIX_NFE.IX_ITEM_NOTA_DESONERACAO ON OBRIX_NFE.ITEM_NOTA (VALOR_DESONERACAO_ICMS);

CREATE OR REPLACE VIEW OBRIX_FIS.V_AJUSTE_DOCUMENTO_ICMS AS
SELECT Y.CODIGO_EMPRESA, Y.ID_NOTA_FISCAL, Y.DATA_EFD, Y.ORIGEM, Y.COD_AJ, Y.VL_ICMS,
       CASE WHEN SUBSTR(Y.COD_AJ, 3, 2) = '60' THEN 'E'
            WHEN SUBSTR(Y.COD_AJ, 3, 2) = '70' AND Y.ORIGEM <> 'FS'
             AND NOT (Y.ORIGEM = 'DA' AND EXISTS (SELECT 1 FROM OBRIX_FIS.EMPRESA EA
                                                  WHERE EA.CODIGO_EMPRESA = Y.CODIGO_EMPRESA
                                                    AND (NVL(EA.GERA_EXTRA_APURACAO_DIFAL_E110, 0) = 1
                                                      OR NVL(EA.GERA_AJUSTE_DIFAL_E110, 0) = 1))) THEN 'X'
            WHEN SUBSTR(Y.COD_AJ, 3, 2) = '70' THEN NULL
            WHEN SUBSTR(Y.COD_AJ, 4, 1) NOT IN ('0', '3', '4', '5', '6', '7', '8') THEN NULL
            WHEN SUBSTR(Y.COD_AJ, 3, 1) IN ('3', '4', '5') THEN 'D'
            WHEN SUBSTR(Y.COD_AJ, 3, 1) IN ('0', '1', '2') THEN 'C' END CLASSE
  FROM (SELECT X.CODIGO_EMPRESA, X.ID_NOTA_FISCAL, X.DATA_EFD, X.ORIGEM, X.COD_AJ, X.VL_ICMS
  FROM (SELECT V.CODIGO_EMPRESA, V.ID_NOTA_FISCAL, GREATEST(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) DATA_EFD,
               'DA' ORIGEM, SUBSTR(NVL(TRIM(V.COD_AJUSTE_DIFAL), TRIM(C.CODIGO_AJUSTE_DIF_ALIQUOTA)), 1, 10) COD_AJ,
               TRUNC(V.VALOR_ICMS_DIFERENCIAL, 2) VL_ICMS
          FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V
          JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = V.CODIGO_EMPRESA
          LEFT JOIN OBRIX_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = V.SEQUENCIAL_CATEGORIA_ENTRADA
         WHERE V.COD_SIT NOT IN ('02', '03', '04', '05')
           AND V.DIFERENCIAL_ALIQUOTA_ICMS > 0
           AND NVL(TRIM(V.COD_AJUSTE_DIFAL), TRIM(C.CODIGO_AJUSTE_DIF_ALIQUOTA)) IS NOT NULL
           AND ((V.REGISTRO_EFD = 'D100' AND E.GERAR_REGISTRO_D197 = 1 AND E.CONS_DIF_ALIQUOTA_D197 = 'I')
             OR (NVL(V.REGISTRO_EFD, 'C100') <> 'D100' AND E.GERAR_REGISTRO_C197 = 1
                 AND E.CONS_DIF_ALIQUOTA_C197 = 'I'))
        UNION ALL
        SELECT V.CODIGO_EMPRESA, V.ID_NOTA_FISCAL, V.DATA_EMISSAO, 'FS', P.CODIGO_AJUSTE_FUNDERSUL,
               TRUNC(V.VALOR_FUNDERSUL, 2)
          FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
          JOIN OBRIX_VEN.CATEGORIA_PEDIDO K ON K.SEQUENCIAL_CATEGORIA_PEDIDO = V.SEQUENCIAL_CATEGORIA_PEDIDO
          JOIN OBRIX_FIS.EMPRESA EF ON EF.CODIGO_EMPRESA = V.CODIGO_EMPRESA
          JOIN OBRIX_FIS.PARAMETRO_LIVROS P ON P.CODIGO_EMPRESA = V.CODIGO_EMPRESA
         WHERE EF.UF = 'MS'
           AND NVL(V.REGISTRO_EFD, 'C100') <> 'D100'
           AND TRIM(P.CODIGO_AJUSTE_FUNDERSUL) IS NOT NULL
           AND V.VALOR_FUNDERSUL > 0
           AND V.DATA_EMISSAO >= TO_DATE('01/03/2019', 'DD/MM/YYYY')
        UNION ALL
        SELECT V.CODIGO_EMPRESA, V.ID_NOTA_FISCAL, GREATEST(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO), 'CP',
               SUBSTR(NVL(TRIM(V.COD_AJUSTE_DIFAL), TRIM(C.CODIGO_AJUSTE_DIF_ALIQUOTA)), 1, 10),
               TRUNC(SUM(V.VALOR_CREDITO_PRESUMIDO), 2)
          FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V
          LEFT JOIN OBRIX_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = V.SEQUENCIAL_CATEGORIA_ENTRADA
         WHERE V.COD_SIT NOT IN ('02', '03', '04', '05')
           AND NVL(V.REGISTRO_EFD, 'C100') <> 'D100'
           AND V.ALIQUOTA_CREDITO_PRESUMIDO > 0 AND V.VALOR_CREDITO_PRESUMIDO > 0
           AND NVL(TRIM(V.COD_AJUSTE_DIFAL), TRIM(C.CODIGO_AJUSTE_DIF_ALIQUOTA)) IS NOT NULL
         GROUP BY SUBSTR(NVL(TRIM(V.COD_AJUSTE_DIFAL), TRIM(C.CODIGO_AJUSTE_DIF_ALIQUOTA)), 1, 10),
                  V.ALIQUOTA_CREDITO_PRESUMIDO, V.CODIGO_EMPRESA, V.ID_NOTA_FISCAL,
                  GREATEST(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO)
        UNION ALL
        SELECT V.CODIGO_EMPRESA, V.ID_NOTA_FISCAL, V.DATA_EMISSAO, 'CP',
               SUBSTR(TRIM(V.COD_AJUSTE_CREDITO_PRESUMIDO), 1, 10), TRUNC(SUM(V.VALOR_CREDITO_PRESUMIDO), 2)
          FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
         WHERE V.COD_SIT NOT IN ('02', '03', '04', '05')
           AND NVL(V.REGISTRO_EFD, 'C100') <> 'D100'
           AND V.DATA_EMISSAO >= TO_DATE('01/03/2019', 'DD/MM/YYYY')
           AND V.ALIQUOTA_CREDITO_PRESUMIDO > 0 AND V.VALOR_CREDITO_PRESUMIDO > 0
           AND TRIM(V.COD_AJUSTE_CREDITO_PRESUMIDO) IS NOT NULL
         GROUP BY SUBSTR(TRIM(V.COD_AJUSTE_CREDITO_PRESUMIDO), 1, 10), V.ALIQUOTA_CREDITO_PRESUMIDO,
                  V.CODIGO_EMPRESA, V.ID_NOTA_FISCAL, V.DATA_EMISSAO
        UNION ALL
        /* The relieved ICMS, incoming and outgoing documents apart (a document is one of them). */
        SELECT V.CODIGO_EMPRESA, V.ID_NOTA_FISCAL, GREATEST(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO), 'DS',
               SUBSTR(TRIM(V.COD_AJUSTE_ICMS_DESONERADO), 1, 10), TRUNC(SUM(V.VALOR_DESONERACAO_ICMS), 2)
          FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V
          JOIN OBRIX_FIS.EMPRESA EP ON EP.CODIGO_EMPRESA = V.CODIGO_EMPRESA
         WHERE EP.GERAR_REGISTRO_C197 = 1
           AND NVL(V.REGISTRO_EFD, 'C100') <> 'D100'
           AND V.COD_SIT NOT IN ('02', '03', '04', '05')
           AND TRIM(V.COD_AJUSTE_ICMS_DESONERADO) IS NOT NULL
           AND V.ALIQUOTA_DESONERACAO_ICMS > 0 AND V.VALOR_DESONERACAO_ICMS > 0
         GROUP BY SUBSTR(TRIM(V.COD_AJUSTE_ICMS_DESONERADO), 1, 10), V.ALIQUOTA_DESONERACAO_ICMS,
                  V.CODIGO_EMPRESA, V.ID_NOTA_FISCAL, GREATEST(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO)
        UNION ALL
        SELECT V.CODIGO_EMPRESA, V.ID_NOTA_FISCAL, V.DATA_EMISSAO, 'DS',
               SUBSTR(TRIM(V.COD_AJUSTE_ICMS_DESONERADO), 1, 10), TRUNC(SUM(V.VALOR_DESONERACAO_ICMS), 2)
          FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
          JOIN OBRIX_FIS.EMPRESA EP ON EP.CODIGO_EMPRESA = V.CODIGO_EMPRESA
         WHERE EP.GERAR_REGISTRO_C197 = 1
           AND V.DATA_EMISSAO >= TO_DATE('01/03/2019', 'DD/MM/YYYY')
           AND NVL(V.REGISTRO_EFD, 'C100') <> 'D100'
           AND V.COD_SIT NOT IN ('02', '03', '04', '05')
           AND TRIM(V.COD_AJUSTE_ICMS_DESONERADO) IS NOT NULL
           AND V.ALIQUOTA_DESONERACAO_ICMS > 0 AND V.VALOR_DESONERACAO_ICMS > 0
         GROUP BY SUBSTR(TRIM(V.COD_AJUSTE_ICMS_DESONERADO), 1, 10), V.ALIQUOTA_DESONERACAO_ICMS,
                  V.CODIGO_EMPRESA, V.ID_NOTA_FISCAL, V.DATA_EMISSAO) X
 WHERE EXISTS (SELECT 1 FROM OBRIX_FIS.OBSERVACAO_LIVRO O
                WHERE O.ID_NOTA_FISCAL = X.ID_NOTA_FISCAL
                  AND TRIM(O.DESCRICAO) IS NOT NULL
                  AND NOT EXISTS (SELECT 1 FROM OBRIX_NFE.NOTA_FISCAL_AJUSTE A
                                   WHERE A.ID_OBSERVACAO_LIVRO = O.ID_OBSERVACAO_LIVRO AND A.TIPO_AJUSTE = 'PC'))
UNION ALL
/* The CAT 66 adjustments, of incoming and of outgoing documents apart. */
SELECT N.CODIGO_EMPRESA, A.ID_NOTA_FISCAL, GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO),
       'PC', SUBSTR(A.COD_AJUSTE, 1, 10), TRUNC(SUM(A.VALOR_ICMS), 2)
  FROM OBRIX_NFE.NOTA_FISCAL_AJUSTE A
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = A.ID_NOTA_FISCAL
  JOIN OBRIX_FIS.OBSERVACAO_LIVRO O ON O.ID_OBSERVACAO_LIVRO = A.ID_OBSERVACAO_LIVRO
 WHERE A.TIPO_AJUSTE = 'PC'
   AND N.TIPO_DOCUMENTO = 0
   AND TRIM(O.DESCRICAO) IS NOT NULL
 GROUP BY A.COD_AJUSTE, A.DECRICAO, A.ID_OBSERVACAO_LIVRO, N.CODIGO_EMPRESA, A.ID_NOTA_FISCAL,
          GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO)
UNION ALL
SELECT N.CODIGO_EMPRESA, A.ID_NOTA_FISCAL, N.DATA_EMISSAO,
       'PC', SUBSTR(A.COD_AJUSTE, 1, 10), TRUNC(SUM(A.VALOR_ICMS), 2)
  FROM OBRIX_NFE.NOTA_FISCAL_AJUSTE A
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = A.ID_NOTA_FISCAL
  JOIN OBRIX_FIS.OBSERVACAO_LIVRO O ON O.ID_OBSERVACAO_LIVRO = A.ID_OBSERVACAO_LIVRO
 WHERE A.TIPO_AJUSTE = 'PC'
   AND NVL(N.TIPO_DOCUMENTO, 1) <> 0
   AND TRIM(O.DESCRICAO) IS NOT NULL
 GROUP BY A.COD_AJUSTE, A.DECRICAO, A.ID_OBSERVACAO_LIVRO, N.CODIGO_EMPRESA, A.ID_NOTA_FISCAL,
          N.DATA_EMISSAO) Y
 WHERE EXISTS (SELECT 1 FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS D
                WHERE D.ID_NOTA_FISCAL = Y.ID_NOTA_FISCAL AND D.COD_SIT NOT IN ('02', '03', '04', '05'))
    OR EXISTS (SELECT 1 FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS D
                WHERE D.ID_NOTA_FISCAL = Y.ID_NOTA_FISCAL AND D.COD_SIT NOT IN ('02', '03', '04', '05')
                  AND D.MODELO <> '65');
