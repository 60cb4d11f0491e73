/* Q_Registro0460 of the first generation: the observations the analytic lines of the period name
   (guide 0460 field 02: the code "deve existir em pelo menos um registro dos demais blocos"), each
   code once, with the note's text as OBRIX_FIS.V_EFD_TEXTO_NOTA_PRIMEIRA gives it. Which analytic
   records carry COD_OBS is the row's AnaliticasComObservacao (:analiticas_com_cod_obs: "002" C320,
   C590 and D590; "003" C320, C390 and D590; "004" none, so no line), and each part below selects
   the notes its record names by that record's own rules: C320 the highest note with a text of
   each CST, CFOP and rate of a C300 line's range; C390 a valid consumer-sale note of C350 with a
   text; C590 a valid utility bill of C500 with items and a text; D590 a valid communication
   document of D500 with items and a text. Then, in every one of these codes, the book
   observations of the notes C100 writes, which C195 names (OBRIX_FIS.V_EFD_OBSERVACAO_PRIMEIRA). */
SELECT '0460' REG, T.CODIGO COD_OBS, MIN(T.TXT) TXT
  FROM (SELECT MAX(CASE WHEN TRIM(REPLACE(REPLACE(N.OBSERVACOES, CHR(13), ''), CHR(10), '')) IS NOT NULL THEN N.ID_NOTA_FISCAL END) ID_NOTA_FISCAL
          FROM (SELECT NVL(TRIM(G.SERIE), ' ') SERIE, TRUNC(G.DATA_EMISSAO) DIA,
                       MIN(TO_NUMBER(OBRIX.SO_NUMERO(G.DOCUMENTO))) NUM_INI,
                       MAX(TO_NUMBER(OBRIX.SO_NUMERO(G.DOCUMENTO))) NUM_FIN
                  FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA_C300_D500 G
                 WHERE ' ' || :analiticas_com_cod_obs || ' ' LIKE '% C320 %'
                   AND G.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND G.TIPO_DOCUMENTO = 1
                   AND G.DATA_EFD >= :data_inicial AND G.DATA_EFD < TRUNC(:data_final) + 1
                   AND G.LIVRO_FISCAL = 1
                   AND G.EFD_REGISTROC300 = 1
                   AND TRIM(G.MODELO) = '02'
                   AND G.COD_SIT_NOTA <> '04'
                   AND EXISTS (SELECT 1 FROM OBRIX_NFE.ITEM_NOTA I
                                WHERE I.ID_NOTA_FISCAL = G.ID_NOTA_FISCAL
                                  AND SUBSTR(TO_CHAR(I.CFOP), 1, 1) = '5' AND NVL(I.TOTAL_ITEM, 0) > 0)
                 GROUP BY G.SERIE, TRUNC(G.DATA_EMISSAO)) R
          JOIN OBRIX_FIS.V_EFD_NOTA_CATEGORIA_C300_D500 N
            ON TRUNC(N.DATA_EMISSAO) = R.DIA
           AND NVL(TRIM(N.SERIE), ' ') = R.SERIE
           AND TO_NUMBER(OBRIX.SO_NUMERO(N.DOCUMENTO)) BETWEEN R.NUM_INI AND R.NUM_FIN
          JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
         WHERE N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND N.TIPO_DOCUMENTO = 1
           AND N.DATA_EFD >= :data_inicial AND N.DATA_EFD < TRUNC(:data_final) + 1
           AND N.LIVRO_FISCAL = 1
           AND N.EFD_REGISTROC300 = 1
           AND N.EFD_REGISTROC320 = 1
           AND TRIM(N.MODELO) = '02'
           AND N.COD_SIT_NOTA NOT IN ('02', '04')
           AND SUBSTR(TO_CHAR(I.CFOP), 1, 1) = '5' AND NVL(I.TOTAL_ITEM, 0) > 0
         GROUP BY R.SERIE, R.DIA, R.NUM_INI, R.NUM_FIN, NVL(LPAD(TRIM(I.CST_ICMS), 3, '0'), '090'), TO_CHAR(I.CFOP),
                  TRUNC(NVL(I.ALIQUOTA_ICMS, 0), 2)
        UNION ALL
        SELECT N.ID_NOTA_FISCAL
          FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA_C300_D500 N
         WHERE ' ' || :analiticas_com_cod_obs || ' ' LIKE '% C390 %'
           AND N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND N.TIPO_DOCUMENTO = 1
           AND N.DATA_EFD >= :data_inicial AND N.DATA_EFD < TRUNC(:data_final) + 1
           AND N.LIVRO_FISCAL = 1
           AND N.EFD_REGISTROC350 = 1
           AND N.EFD_REGISTROC390 = 1
           AND TRIM(N.MODELO) = '02'
           AND N.COD_SIT_NOTA NOT IN ('02', '04')
           AND TRIM(REPLACE(REPLACE(N.OBSERVACOES, CHR(13), ''), CHR(10), '')) IS NOT NULL
           AND EXISTS (SELECT 1 FROM OBRIX_NFE.ITEM_NOTA I
                        WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
                          AND SUBSTR(TO_CHAR(I.CFOP), 1, 1) = '5' AND NVL(I.TOTAL_ITEM, 0) > 0)
        UNION ALL
        SELECT N.ID_NOTA_FISCAL
          FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA N
          JOIN OBRIX_NFE.NOTA_FISCAL F ON F.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
         WHERE ' ' || :analiticas_com_cod_obs || ' ' LIKE '% C590 %'
           AND N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND N.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O)
           AND N.DATA_EFD >= :data_inicial AND N.DATA_EFD < TRUNC(:data_final) + 1
           AND N.LIVRO_FISCAL = 1
           AND N.EFD_REGISTROC500 = 1
           AND TRIM(N.MODELO) IN ('06', '28', '29')
           AND N.COD_SIT_NOTA NOT IN ('02', '04')
           AND TRIM(REPLACE(REPLACE(F.OBSERVACOES, CHR(13), ''), CHR(10), '')) IS NOT NULL
           AND EXISTS (SELECT 1 FROM OBRIX_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL)
        UNION ALL
        SELECT N.ID_NOTA_FISCAL
          FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA_C300_D500 N
         WHERE ' ' || :analiticas_com_cod_obs || ' ' LIKE '% D590 %'
           AND N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND N.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O)
           AND N.DATA_EFD >= :data_inicial AND N.DATA_EFD < TRUNC(:data_final) + 1
           AND N.LIVRO_FISCAL = 1
           AND N.EFD_REGISTROD500 = 1
           AND N.EFD_REGISTROD590 = 1
           AND TRIM(N.MODELO) IN ('21', '22')
           AND (N.TIPO_DOCUMENTO = 0
                OR NVL((SELECT MAX(E.PERFIL_EFD) FROM OBRIX_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = N.CODIGO_EMPRESA),
                       'A') <> 'B')
           AND N.COD_SIT_NOTA NOT IN ('02', '04')
           AND TRIM(REPLACE(REPLACE(N.OBSERVACOES, CHR(13), ''), CHR(10), '')) IS NOT NULL
           AND EXISTS (SELECT 1 FROM OBRIX_NFE.ITEM_NOTA I WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL)) X
  JOIN OBRIX_FIS.V_EFD_TEXTO_NOTA_PRIMEIRA T ON T.ID_NOTA_FISCAL = X.ID_NOTA_FISCAL
 GROUP BY T.CODIGO
UNION ALL
/* The book observations C195 writes, under their own codes ("L" and five digits). */
SELECT '0460', B.COD_OBS, B.TXT
  FROM OBRIX_FIS.V_EFD_OBSERVACAO_PRIMEIRA B
 WHERE B.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
   AND B.DATA_EFD >= :data_inicial AND B.DATA_EFD < TRUNC(:data_final) + 1
 ORDER BY 2
