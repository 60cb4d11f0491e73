/* Q_Registro1100: the export declarations of the period, one row per invoice whose container
   carries an invoiced order with a valid outgoing note of the establishment. The period is read on
   the bill-of-lading date, or on the clearance date when the assessment says so. NRO_RE and DT_RE
   only for a declaration of type 0; ID_INVOICE is read by 1105, not written. With the run value
   exportacao_do_periodo ("008") only the invoices whose order names a destination country and
   whose invoiced note was issued within the period. */
SELECT '1100' REG,
       I.TIPO_DECLARACAO_EXP IND_DOC,
       I.NUMERO_DECLARACAO_EXP NRO_DE,
       TO_CHAR(I.DATA_DECLARACAO_EXP, 'DDMMYYYY') DT_DE,
       CASE WHEN EXISTS (SELECT 1 FROM OBRIX_VEN.CONTAINER X
                          WHERE X.ID_INVOICE = I.ID_INVOICE AND NVL(X.EXPORTACAO_INDIRETA, 0) = 1)
            THEN '1' ELSE '0' END NAT_EXP,
       CASE WHEN I.TIPO_DECLARACAO_EXP = '0' THEN SUBSTR(OBRIX.SO_NUMERO(I.NUMERO_RE), 1, 12) ELSE ' ' END NRO_RE,
       CASE WHEN I.TIPO_DECLARACAO_EXP = '0' THEN TO_CHAR(I.DATA_BL, 'DDMMYYYY') ELSE ' ' END DT_RE,
       I.NUMERO_BL CHC_EMB,
       TO_CHAR(I.DATA_BL, 'DDMMYYYY') DT_CHC,
       TO_CHAR(I.DATA_AVERBACAO_SD, 'DDMMYYYY') DT_AVB,
       '10' TP_CHC,
       NVL(P.CODIGO_SISCOMEX, SUBSTR(P.CODIGO_BACEN, 1, 3)) PAIS,
       I.ID_INVOICE
  FROM OBRIX_VEN.INVOICE I
  JOIN OBRIX_VEN.ORDEM_VENDA O ON O.SEQUENCIAL_ORDEM_VENDA = I.SEQUENCIAL_ORDEM_VENDA
  LEFT JOIN OBRIX_FIS.PAIS P ON P.ID_PAIS = O.ID_PAIS
  JOIN OBRIX_FIS.APURACAO_ICMS A ON A.ID_APURACAO_ICMS = :id_apuracao_icms
 WHERE ((NVL(A.UTILIZA_DATA_AVERBACAO_1100, 0) = 0 AND I.DATA_BL BETWEEN :data_inicial AND :data_final)
        OR (NVL(A.UTILIZA_DATA_AVERBACAO_1100, 0) = 1 AND I.DATA_AVERBACAO_SD BETWEEN :data_inicial AND :data_final))
   AND (:exportacao_do_periodo = 0 OR P.ID_PAIS IS NOT NULL)
   AND EXISTS (SELECT 1
                 FROM OBRIX_VEN.CONTAINER C
                 JOIN OBRIX_VEN.PEDIDO D ON D.SEQUENCIAL_PEDIDO = C.SEQUENCIAL_PEDIDO
                 JOIN OBRIX_FIS.V_NOTA_SAIDA_ICMS S ON S.SEQUENCIAL_NOTA_SAIDA = C.SEQUENCIAL_NOTA_SAIDA
                WHERE C.ID_INVOICE = I.ID_INVOICE
                  AND D.SITUACAO = 'F'
                  AND S.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                  AND NVL(S.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
                  AND (:exportacao_do_periodo = 0
                       OR (S.DATA_EMISSAO >= :data_inicial AND S.DATA_EMISSAO < TRUNC(:data_final) + 1)))
 ORDER BY I.DATA_BL, I.ID_INVOICE
