/* Q_Registro1100 of the first generation: the export declarations of the period, one row per
   invoice of the bill-of-lading date in the period (the clearance date when the principal
   assessment :id_apuracao_principal says so) whose containers carry an outgoing note of C100 of
   the run's companies, not cancelled or denied. NRO_DE and DT_DE are the export declaration's,
   NRO_RE the registration's digits (twelve) and DT_RE its date; the country by its SISCOMEX code
   as V_EFD_PAIS_INVOICE gives it (the order's, else the invoice's own, else that of the foreign
   participant of the notes its containers carry, never Brazil).
   An invoice without the number or date of its declaration, its clearance date, its country or,
   for a DE (type 0), its registration is never written with those fields empty (each is required:
   guides 2.0.0 to 2.0.7, register 1100, fields 03, 04, 06 "deve ser preenchido se o campo IND_DOC
   for 0", 10 and 12): with :exportacoes_incompletas 'S' (the first generation's block 1, which
   lists them) the statement yields those instead, with what each lacks (FALTA); the file's lines
   and the collection of their items bind 'N'. ID_INVOICE is read by 1105, FALTA by the listing;
   neither is written. */
SELECT '1100' REG,
       X.IND_DOC,
       X.NRO_DE,
       X.DT_DE,
       X.NAT_EXP,
       NVL(X.NRO_RE, ' ') NRO_RE,
       X.DT_RE,
       X.CHC_EMB,
       X.DT_CHC,
       X.DT_AVB,
       X.TP_CHC,
       X.PAIS,
       X.ID_INVOICE,
       SUBSTR(CASE WHEN X.NRO_DE IS NULL THEN ', número da declaração' END ||
              CASE WHEN X.DT_DE IS NULL THEN ', data da declaração' END ||
              CASE WHEN X.DT_AVB IS NULL THEN ', data da averbação' END ||
              CASE WHEN X.PAIS IS NULL THEN ', país de destino' END ||
              CASE WHEN X.IND_DOC = '0' AND X.NRO_RE IS NULL THEN ', registro de exportação' END,
              3) FALTA
  FROM (SELECT NVL(TRIM(I.TIPO_DECLARACAO_EXP), '0') IND_DOC,
               TRIM(I.NUMERO_DECLARACAO_EXP) NRO_DE,
               I.DATA_DECLARACAO_EXP DT_DE,
               CASE WHEN EXISTS (SELECT 1 FROM OBRIX_VEN.CONTAINER K
                                  WHERE K.ID_INVOICE = I.ID_INVOICE AND NVL(K.EXPORTACAO_INDIRETA, 0) = 1)
                    THEN '1' ELSE '0' END NAT_EXP,
               SUBSTR(OBRIX.SO_NUMERO(I.NUMERO_RE), 1, 12) NRO_RE,
               NVL(I.DATA_RE, I.DATA_DECLARACAO_EXP) DT_RE,
               NVL(TRIM(I.NUMERO_BL), ' ') CHC_EMB,
               I.DATA_BL DT_CHC,
               I.DATA_AVERBACAO_SD DT_AVB,
               NVL(TRIM(I.TP_CHC), '10') TP_CHC,
               V.PAIS,
               I.ID_INVOICE
          FROM OBRIX_VEN.INVOICE I
          JOIN OBRIX_FIS.V_EFD_PAIS_INVOICE V ON V.ID_INVOICE = I.ID_INVOICE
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
                          AND N.COD_SIT_NOTA NOT IN ('02', '04'))) X
 WHERE CASE WHEN X.NRO_DE IS NOT NULL AND X.DT_DE IS NOT NULL AND X.DT_AVB IS NOT NULL AND X.PAIS IS NOT NULL
                 AND (X.IND_DOC <> '0' OR X.NRO_RE IS NOT NULL)
            THEN 'N' ELSE 'S' END = :exportacoes_incompletas
 ORDER BY X.DT_CHC, X.ID_INVOICE
