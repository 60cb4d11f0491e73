/* Q_Registro1100 of the first generation: the export declarations of the period, one row per
   invoice of the bill-of-lading date in the period (the clearance date when the principal
   assessment :id_apuracao_principal says so) whose containers carry an outgoing note of C100 of
   the run's companies, not cancelled or denied. NRO_DE and DT_DE are the export declaration's,
   NRO_RE the registration's digits (twelve) and DT_RE its date; the country by its SISCOMEX code
   (the order's country, else the invoice's). ID_INVOICE is read by 1105, not written. */
SELECT '1100' REG,
       NVL(TRIM(I.TIPO_DECLARACAO_EXP), '0') IND_DOC,
       NVL(TRIM(I.NUMERO_DECLARACAO_EXP), ' ') NRO_DE,
       I.DATA_DECLARACAO_EXP DT_DE,
       CASE WHEN EXISTS (SELECT 1 FROM OBRIX_VEN.CONTAINER X
                          WHERE X.ID_INVOICE = I.ID_INVOICE AND NVL(X.EXPORTACAO_INDIRETA, 0) = 1)
            THEN '1' ELSE '0' END NAT_EXP,
       NVL(SUBSTR(OBRIX.SO_NUMERO(I.NUMERO_RE), 1, 12), ' ') NRO_RE,
       NVL(I.DATA_RE, I.DATA_DECLARACAO_EXP) DT_RE,
       NVL(TRIM(I.NUMERO_BL), ' ') CHC_EMB,
       I.DATA_BL DT_CHC,
       I.DATA_AVERBACAO_SD DT_AVB,
       NVL(TRIM(I.TP_CHC), '10') TP_CHC,
       NVL(NVL(P.CODIGO_SISCOMEX, SUBSTR(P.CODIGO_BACEN, 1, 3)), NVL(TRIM(I.CODIGO_PAIS), ' ')) PAIS,
       I.ID_INVOICE
  FROM OBRIX_VEN.INVOICE I
  LEFT JOIN OBRIX_VEN.ORDEM_VENDA O ON O.SEQUENCIAL_ORDEM_VENDA = I.SEQUENCIAL_ORDEM_VENDA
  LEFT JOIN OBRIX_FIS.PAIS P ON P.ID_PAIS = O.ID_PAIS
  LEFT JOIN OBRIX_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = :id_apuracao_principal
 WHERE ((NVL(A.UTILIZA_DATA_AVERBACAO_1100, 0) = 0
         AND I.DATA_BL >= :data_inicial AND I.DATA_BL < TRUNC(:data_final) + 1)
     OR (NVL(A.UTILIZA_DATA_AVERBACAO_1100, 0) = 1
         AND I.DATA_AVERBACAO_SD >= :data_inicial AND I.DATA_AVERBACAO_SD < TRUNC(:data_final) + 1))
   AND EXISTS (SELECT 1
                 FROM OBRIX_VEN.CONTAINER C
                 JOIN OBRIX_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_NOTA_SAIDA = C.SEQUENCIAL_NOTA_SAIDA
                 JOIN OBRIX_FIS.V_EFD_NOTA_CATEGORIA N ON N.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL
                WHERE C.ID_INVOICE = I.ID_INVOICE
                  AND N.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                  AND N.LIVRO_FISCAL = 1 AND N.EFD_REGISTROC100 = 1
                  AND N.COD_SIT_NOTA NOT IN ('02', '04'))
 ORDER BY I.DATA_BL, I.ID_INVOICE
