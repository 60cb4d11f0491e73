/* Q_Registro1100: the export declarations of the period, one line per declaration and export
   registration, from the invoices whose containers carry a valid outgoing note of the
   establishment, whether or not the invoice or its containers name a sales order, whatever the
   situation of the order a container names (the note, not the order, is the export's document:
   an order still open or partly invoiced does not take a shipped export out of the file). The period is
   read on the bill-of-lading date, or on the clearance date when the assessment says so. The
   declaration's type is the invoice's, else a DE ("0") when the invoice holds an export
   registration; the destination country is the invoice's of V_EFD_PAIS_INVOICE (the sales
   order's, else the invoice's own, else that of the foreign participant of the notes its
   containers carry).
   The invoices of one declaration and registration give one line, with the earliest shipment and
   clearance of them, of indirect export when a container of any of them is; 1105 reads the notes
   of all of them by IND_DOC, NRO_DE and NRO_RE. NRO_RE and DT_RE only for a declaration of type 0; DT_RE is
   the registration's own date (the one the Sintegra's record 85 declares), the bill-of-lading date only
   for an invoice that does not hold it.
   With the run value exportacao_do_periodo ("008") only the invoices whose note was issued within
   the period, and the country only the order's: an invoice whose order names none lacks its
   country (listed, as below).
   An invoice without the type, number or date of its declaration, its clearance date, its country
   or, for a DE, its registration is never written: with :exportacoes_incompletas 'S' (the collection
   pass, which lists them) the statement yields those instead, one row per invoice (ID_INVOICE)
   with what it lacks (FALTA); the file's lines bind 'N'. ID_INVOICE and FALTA are not written. */
SELECT '1100' REG,
       X.IND_DOC,
       X.NRO_DE,
       MIN(X.DT_DE) DT_DE,
       MAX(X.NAT_EXP) NAT_EXP,
       X.NRO_RE,
       CASE WHEN X.IND_DOC = '0' THEN MIN(NVL(X.DATA_RE, X.DATA_BL)) END DT_RE,
       MIN(X.CHC_EMB) CHC_EMB,
       MIN(X.DATA_BL) DT_CHC,
       MIN(X.DT_AVB) DT_AVB,
       MIN(X.TP_CHC) TP_CHC,
       MIN(X.PAIS) PAIS,
       CASE WHEN :exportacoes_incompletas = 'S' THEN MIN(X.ID_INVOICE) END ID_INVOICE,
       MIN(SUBSTR(CASE WHEN X.IND_DOC IS NULL OR X.IND_DOC NOT IN ('0', '1', '2') THEN ', tipo da declaração' END ||
                  CASE WHEN X.NRO_DE IS NULL THEN ', número da declaração' END ||
                  CASE WHEN X.DT_DE IS NULL THEN ', data da declaração' END ||
                  CASE WHEN X.DT_AVB IS NULL THEN ', data da averbação' END ||
                  CASE WHEN X.PAIS IS NULL THEN ', país de destino' END ||
                  CASE WHEN X.IND_DOC = '0' AND TRIM(X.NRO_RE) IS NULL THEN ', registro de exportação' END,
                  3)) FALTA
  FROM (SELECT I.ID_INVOICE,
               NVL(TRIM(I.TIPO_DECLARACAO_EXP), CASE WHEN TRIM(I.NUMERO_RE) IS NOT NULL THEN '0' END) IND_DOC,
               TRIM(I.NUMERO_DECLARACAO_EXP) NRO_DE,
               I.DATA_DECLARACAO_EXP DT_DE,
               CASE WHEN EXISTS (SELECT 1 FROM OBRIX_VEN.CONTAINER K
                                  WHERE K.ID_INVOICE = I.ID_INVOICE AND NVL(K.EXPORTACAO_INDIRETA, 0) = 1)
                    THEN '1' ELSE '0' END NAT_EXP,
               CASE WHEN NVL(TRIM(I.TIPO_DECLARACAO_EXP), '0') = '0'
                    THEN SUBSTR(OBRIX.SO_NUMERO(I.NUMERO_RE), 1, 12) ELSE ' ' END NRO_RE,
               I.DATA_RE,
               I.DATA_BL,
               I.NUMERO_BL CHC_EMB,
               I.DATA_AVERBACAO_SD DT_AVB,
               NVL(TRIM(I.TP_CHC), '10') TP_CHC,
               CASE WHEN :exportacao_do_periodo = 1 THEN V.PAIS_PEDIDO ELSE V.PAIS END PAIS
          FROM OBRIX_VEN.INVOICE I
          JOIN OBRIX_FIS.V_EFD_PAIS_INVOICE V ON V.ID_INVOICE = I.ID_INVOICE
          JOIN OBRIX_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = :id_apuracao_icms
         WHERE ((NVL(A.UTILIZA_DATA_AVERBACAO_1100, 0) = 0 AND I.DATA_BL >= :data_inicial AND I.DATA_BL < TRUNC(:data_final) + 1)
                OR (NVL(A.UTILIZA_DATA_AVERBACAO_1100, 0) = 1
                    AND I.DATA_AVERBACAO_SD >= :data_inicial AND I.DATA_AVERBACAO_SD < TRUNC(:data_final) + 1))
           AND EXISTS (SELECT 1
                         FROM OBRIX_VEN.CONTAINER C
                         JOIN OBRIX_FIS.V_NOTA_SAIDA_ICMS S ON S.SEQUENCIAL_NOTA_SAIDA = C.SEQUENCIAL_NOTA_SAIDA
                        WHERE C.ID_INVOICE = I.ID_INVOICE
                          AND S.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                          AND NVL(S.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
                          AND (:exportacao_do_periodo = 0
                               OR (S.DATA_EMISSAO >= :data_inicial AND S.DATA_EMISSAO < TRUNC(:data_final) + 1)))) X
 WHERE CASE WHEN X.IND_DOC IN ('0', '1', '2') AND X.NRO_DE IS NOT NULL AND X.DT_DE IS NOT NULL
                  AND X.DT_AVB IS NOT NULL AND X.PAIS IS NOT NULL
                  AND (X.IND_DOC <> '0' OR TRIM(X.NRO_RE) IS NOT NULL)
             THEN 'N' ELSE 'S' END = :exportacoes_incompletas
 GROUP BY X.IND_DOC, X.NRO_DE, X.NRO_RE, CASE WHEN :exportacoes_incompletas = 'S' THEN X.ID_INVOICE END
 ORDER BY MIN(X.DATA_BL), X.NRO_DE, X.NRO_RE, MIN(X.ID_INVOICE)
