/* GIA SP, record 31: the export registration numbers of the period's exports. Without
   the 0210 setting: the numbers of the invoices whose containers carry the orders (or
   the notes) of the company's outgoing notes issued in the period, not cancelled.
   0210: the export declaration numbers of the invoices shipped (bill of lading, or the
   endorsement when the assessment asks for it) in the period whose containers carry an
   invoiced order of a note of the establishment, not cancelled, denied or voided. */
SELECT DISTINCT CASE WHEN :VERSAO_0210 = 1 THEN NVL(INV.NUMERO_DECLARACAO_EXP, '0') ELSE INV.NUMERO_RE END NUMERO
  FROM OBRIX_VEN.INVOICE INV
  JOIN OBRIX_VEN.CONTAINER CT ON CT.ID_INVOICE = INV.ID_INVOICE
  JOIN OBRIX_MAT.NOTA_SAIDA NS
    ON (NS.SEQUENCIAL_PEDIDO = CT.SEQUENCIAL_PEDIDO OR NS.SEQUENCIAL_NOTA_SAIDA = CT.SEQUENCIAL_NOTA_SAIDA)
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL
  LEFT JOIN OBRIX_VEN.PEDIDO PD ON PD.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO
 WHERE NS.CODIGO_EMPRESA IN (SELECT K.NUMERO FROM OBRIX.CLAUSULA_IN K WHERE K.CHAVE = :CHAVE_EMPRESAS)
   AND ((:VERSAO_0210 = 0
         AND N.DATA_EMISSAO >= :DATA_INICIAL AND N.DATA_EMISSAO < :DATA_FINAL + 1
         AND NVL(N.SITUACAO, 'A') NOT IN ('C', 'R')
         AND NVL(N.SITUACAO_NFE, 'A') NOT IN ('C', 'G')
         AND INV.NUMERO_RE IS NOT NULL)
        OR (:VERSAO_0210 = 1
            AND NVL(PD.SITUACAO, 'F') = 'F'
            AND NVL(N.COD_SIT, '00') NOT IN ('02', '03', '04', '05')
            AND ((NVL((SELECT A.UTILIZA_DATA_AVERBACAO_1100 FROM OBRIX_FIS.APURACAO_ICMS A
                        WHERE A.ID_APURACAO_ICMS = :ID_APURACAO_ICMS), 0) = 1
                  AND INV.DATA_AVERBACAO_SD >= :DATA_INICIAL AND INV.DATA_AVERBACAO_SD < :DATA_FINAL + 1)
                 OR (NVL((SELECT A.UTILIZA_DATA_AVERBACAO_1100 FROM OBRIX_FIS.APURACAO_ICMS A
                           WHERE A.ID_APURACAO_ICMS = :ID_APURACAO_ICMS), 0) <> 1
                     AND INV.DATA_BL >= :DATA_INICIAL AND INV.DATA_BL < :DATA_FINAL + 1))))
 ORDER BY 1
