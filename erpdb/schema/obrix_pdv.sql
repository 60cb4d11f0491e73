-- ============================================================================
-- OBRIX_PDV: point of sale. Receipts (NFC-e, SAT) and their categories.
-- ============================================================================

CREATE TABLE OBRIX_PDV.CATEGORIA_PEDIDO (
  ID_CATEGORIA_PEDIDO  NUMBER(10) NOT NULL,
  DESCRICAO            VARCHAR2(100) NOT NULL,
  TOT_VENDA            NUMBER(1) DEFAULT 1,
  TOT_VENDA_GERAL      NUMBER(1) DEFAULT 1,
  TOT_ISS              NUMBER(1) DEFAULT 0,
  CNPJ_INTERMEDIADOR   VARCHAR2(18),
  CONSTRAINT PK_PDV_CATEGORIA_PEDIDO PRIMARY KEY (ID_CATEGORIA_PEDIDO)
);

-- Receipts. TIPO_EMISSAO_NFCE: 1 normal, 9 contingency.
CREATE TABLE OBRIX_PDV.CUPOM (
  ID_CUPOM             NUMBER(12) NOT NULL,
  CODIGO_EMPRESA       NUMBER(6) NOT NULL,
  SEQUENCIAL_PDV       NUMBER(10),
  ID_CATEGORIA_PEDIDO  NUMBER(10),
  CODIGO_ENTIDADE      NUMBER(10),
  NUMERO_CUPOM         VARCHAR2(9),
  DATA                 DATE,
  VALOR                NUMBER(15,2),
  SITUACAO             VARCHAR2(1) DEFAULT 'A',
  TIPO_EMISSAO_NFCE    NUMBER(1) DEFAULT 1,
  CONSTRAINT PK_CUPOM PRIMARY KEY (ID_CUPOM)
);

-- The card tariffs agreed with a card operator or payment institution (ID_ENTIDADE, an
-- entity): the rate charged on the sales by credit ('C') or by debit card ('D').
CREATE TABLE OBRIX_PDV.CARTAO_TARIFA (
  ID_CARTAO_TARIFA      NUMBER(10) NOT NULL,
  ID_ENTIDADE           NUMBER(10) NOT NULL,
  DESCRICAO             VARCHAR2(100),
  TIPO_CREDITO_DEBITO   VARCHAR2(1),
  PERCENTUAL            NUMBER(7,4),
  CONSTRAINT PK_CARTAO_TARIFA PRIMARY KEY (ID_CARTAO_TARIFA)
);

-- Payments received for a receipt; card payments carry the operator (an entity), the
-- tariff charged (EFD 1601), the card tariff it was charged by (ID_CARTAO_TARIFA, empty for a
-- receipt recorded with the amount alone) and whether the card was a credit ('C') or a debit
-- card ('D'; EFD 1600, empty read as credit).
CREATE TABLE OBRIX_PDV.CUPOM_RECEBIMENTO (
  ID_CUPOM_RECEBIMENTO  NUMBER(12) NOT NULL,
  ID_CUPOM              NUMBER(12) NOT NULL,
  CARTAO_OPERADORA      NUMBER(10),
  CARTAO_TARIFA         NUMBER(15,2),
  CARTAO_TIPO           VARCHAR2(1),
  VALOR                 NUMBER(15,2),
  ID_CARTAO_TARIFA      NUMBER(10),
  CONSTRAINT PK_CUPOM_RECEBIMENTO PRIMARY KEY (ID_CUPOM_RECEBIMENTO)
);
