-- ============================================================================
-- The EFD generators' row source: the document items of the file's blocks.
-- ============================================================================

-- One row per item of a document that the EFD blocks write: incoming notes
-- dated by the day they enter the books (OBRIX_FIS.DATA_ENTRADA_FISCAL), outgoing notes by issue date
-- (DATA_EFD), model 65 outgoing left out, neither cancelled, denied nor unused
-- (COD_SIT "02" to "05"). Block 0 lists its participants, units and items from
-- here, the way the later blocks read their documents. GERA_ITEM is 1 for an
-- item that the file writes as an item line (C170): an item of register C100
-- with item records on that is not on an NF-e (models 55, 65) of the company's
-- own issue, which the published layout gives without C170 lines. Both arms
-- give DATA_EFD as a computed date (the outgoing one through NVL), so that the
-- database carries a reader's conditions, such as a list of documents, into
-- each arm and reads only those documents' items. QUANTIDADE is the item's quantity.
CREATE OR REPLACE VIEW OBRIX_FIS.V_EFD_DOCUMENTO_ITEM AS
SELECT 0 TIPO_DOCUMENTO, V.CODIGO_EMPRESA, V.ID_NOTA_FISCAL, V.ID_ITEM_NOTA, V.ID_ENTIDADE, V.REGISTRO_EFD,
       V.MODELO, V.COD_SIT, OBRIX_FIS.DATA_ENTRADA_FISCAL(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) DATA_EFD, V.CODIGO_MATERIAL,
       V.CODIGO_PRODUTO, V.DESCRICAO, V.UNIDADE_MEDIDA, V.NCM, V.GTIN, V.CFOP, V.GERAREGISTROITEM,
       V.OBSERVACOES, V.ALIQUOTA_ICMS_ST, V.UF, V.TIPO_ENTIDADE, V.ORIGEM, V.EMITENTE,
       CASE WHEN V.GERAREGISTROITEM = 1 AND V.REGISTRO_EFD = 'C100'
             AND NOT (V.MODELO IN ('55', '65') AND V.EMITENTE = 0) THEN 1 ELSE 0 END GERA_ITEM,
       V.QUANTIDADE
  FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V
 WHERE V.COD_SIT NOT IN ('02', '03', '04', '05')
UNION ALL
SELECT 1 TIPO_DOCUMENTO, V.CODIGO_EMPRESA, V.ID_NOTA_FISCAL, V.ID_ITEM_NOTA, V.ID_ENTIDADE, V.REGISTRO_EFD,
       V.MODELO, V.COD_SIT, NVL(V.DATA_EMISSAO, NULL) DATA_EFD, V.CODIGO_MATERIAL,
       V.CODIGO_PRODUTO, V.DESCRICAO, V.UNIDADE_MEDIDA, V.NCM, V.GTIN, V.CFOP, V.GERAREGISTROITEM,
       V.OBSERVACOES, V.ALIQUOTA_ICMS_ST, V.UF, V.TIPO_ENTIDADE, V.ORIGEM, V.EMITENTE,
       CASE WHEN V.GERAREGISTROITEM = 1 AND V.REGISTRO_EFD = 'C100'
             AND NOT (V.MODELO IN ('55', '65') AND V.EMITENTE = 0) THEN 1 ELSE 0 END GERA_ITEM,
       V.QUANTIDADE
  FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
 WHERE V.COD_SIT NOT IN ('02', '03', '04', '05')
   AND V.MODELO <> '65';

-- The destination country of each export invoice by its SISCOMEX code, as register 1100 (PAIS)
-- declares it: PAIS_PEDIDO the sales order's (its SISCOMEX code, else the SISCOMEX part of its
-- BACEN one); PAIS that, else the invoice's own (a SISCOMEX code, or the SISCOMEX part of a BACEN
-- one), else that of the foreign participant of the notes the invoice's containers carry (never
-- Brazil, 01058). NULL when none names one: the invoice lacks its country.
CREATE OR REPLACE VIEW OBRIX_FIS.V_EFD_PAIS_INVOICE AS
SELECT I.ID_INVOICE,
       COALESCE(P.CODIGO_SISCOMEX, SUBSTR(P.CODIGO_BACEN, 1, 3)) PAIS_PEDIDO,
       COALESCE(P.CODIGO_SISCOMEX, SUBSTR(P.CODIGO_BACEN, 1, 3),
                CASE WHEN LENGTH(TRIM(I.CODIGO_PAIS)) <= 3 THEN LPAD(TRIM(I.CODIGO_PAIS), 3, '0')
                     ELSE SUBSTR(LPAD(TRIM(I.CODIGO_PAIS), 5, '0'), 2, 3) END,
                (SELECT MIN(SUBSTR(LPAD(TRIM(E.CODIGO_PAIS), 5, '0'), 2, 3))
                   FROM OBRIX_VEN.CONTAINER K
                   JOIN OBRIX_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = K.SEQUENCIAL_NOTA_SAIDA
                   JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL
                   JOIN OBRIX_VEN.ENTIDADE E ON E.ID_ENTIDADE = N.ID_ENTIDADE
                  WHERE K.ID_INVOICE = I.ID_INVOICE
                    AND LPAD(TRIM(E.CODIGO_PAIS), 5, '0') <> '01058')) PAIS
  FROM OBRIX_VEN.INVOICE I
  LEFT JOIN OBRIX_VEN.ORDEM_VENDA O ON O.SEQUENCIAL_ORDEM_VENDA = I.SEQUENCIAL_ORDEM_VENDA
  LEFT JOIN OBRIX_FIS.PAIS P ON P.ID_PAIS = O.ID_PAIS;
