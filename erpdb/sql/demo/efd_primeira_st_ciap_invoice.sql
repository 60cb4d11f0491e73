/* The export invoice of an export note: shipped by sea under one bill of lading, its export
   declaration and registration made the day before, the clearance confirmed on shipment; the
   goods go to the United States (SISCOMEX 249), under the company's last sales order; a direct
   export (NAT_EXP 1). */
INSERT INTO OBRIX_VEN.INVOICE (ID_INVOICE, CODIGO_EMPRESA, SEQUENCIAL_ORDEM_VENDA, NUMERO_INVOICE, DATA_BL, NUMERO_BL,
                               TIPO_DECLARACAO_EXP, NUMERO_DECLARACAO_EXP, DATA_DECLARACAO_EXP, NUMERO_RE,
                               DATA_RE, DATA_AVERBACAO_SD, TP_CHC, CODIGO_PAIS, NAT_EXP)
VALUES (:id, :e, (SELECT MAX(O.SEQUENCIAL_ORDEM_VENDA) FROM OBRIX_VEN.ORDEM_VENDA O WHERE O.CODIGO_EMPRESA = :e),
        :numero, :bl, :conhecimento, '0', :declaracao, :bl - 1, :re, :bl - 1, :bl, '10', '249', 1)
