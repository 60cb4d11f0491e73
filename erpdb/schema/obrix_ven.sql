-- ============================================================================
-- OBRIX_VEN: sales. Partners (entities), products, sales orders and their
-- categories, outgoing document items, export containers and invoices,
-- price tables and the sales parameters.
-- ============================================================================

-- ----------------------------------------------------------------------------
-- Partners
-- ----------------------------------------------------------------------------

-- Every partner of the ERP (customers, suppliers, carriers, accounting
-- offices, farmers). TIPO: "J" legal person, "F" natural person, "E" foreign,
-- "A"/"C" livestock farmers. CPF_CNPJ holds the digits as text.
CREATE TABLE OBRIX_VEN.ENTIDADE (
  ID_ENTIDADE          NUMBER(10) NOT NULL,
  CODIGO_ENTIDADE      VARCHAR2(20),
  NOME                 VARCHAR2(150) NOT NULL,
  FANTASIA             VARCHAR2(100),
  TIPO                 VARCHAR2(1) NOT NULL,
  CPF_CNPJ             VARCHAR2(20),
  INSCRICAO_ESTADUAL   VARCHAR2(20),
  INSCRICAO_MUNICIPAL  VARCHAR2(20),
  SUFRAMA              VARCHAR2(20),
  CEP                  VARCHAR2(9),
  ID_CIDADE            NUMBER(10),
  UF                   VARCHAR2(2),
  LOGRADOURO           VARCHAR2(100),
  NUMERO               VARCHAR2(10),
  COMPLEMENTO          VARCHAR2(60),
  BAIRRO               VARCHAR2(60),
  TELEFONE             VARCHAR2(20),
  FAX                  VARCHAR2(20),
  E_MAIL               VARCHAR2(100),
  CODIGO_PAIS          VARCHAR2(5),
  ID_PAIS              NUMBER(6),
  SITUACAO             VARCHAR2(1) DEFAULT 'A',
  DATA_CADASTRO        DATE,
  CONSTRAINT PK_ENTIDADE PRIMARY KEY (ID_ENTIDADE)
);

CREATE INDEX OBRIX_VEN.IX_ENTIDADE_CPF_CNPJ ON OBRIX_VEN.ENTIDADE (CPF_CNPJ);

CREATE SEQUENCE OBRIX_VEN.SQ_ENTIDADE START WITH 1 INCREMENT BY 1;

-- ----------------------------------------------------------------------------
-- Products
-- ----------------------------------------------------------------------------

-- Sales products; each material has at most one main product (PRINCIPAL = 1).
-- RENDIMENTO_PADRAO, RENDIMENTO_COMPOSTO: the product's yield, in percent, over the raw material it
-- is made of (the composed yield, when set, over the standard one).
CREATE TABLE OBRIX_VEN.PRODUTO (
  SEQUENCIAL_PRODUTO      NUMBER(10) NOT NULL,
  CODIGO_PRODUTO          VARCHAR2(60) NOT NULL,
  CODIGO_MATERIAL         NUMBER(10),
  PRINCIPAL               NUMBER(1) DEFAULT 1,
  DESCRICAO               VARCHAR2(250) NOT NULL,
  DESCRICAO_FATURAMENTO   VARCHAR2(250),
  DESCRICAO_EXPORTACAO    VARCHAR2(250),
  UNIDADE_MEDIDA          VARCHAR2(6),
  CODIGO_BARRA            VARCHAR2(60),
  PESO                    NUMBER(15,4),
  MOVIMENTACAO_PRODUCAO   VARCHAR2(1),
  CODIGO_GRUPO            NUMBER(6),
  TIPO_MATERIAL           VARCHAR2(1),
  RENDIMENTO_PADRAO       NUMBER(7,3),
  RENDIMENTO_COMPOSTO     NUMBER(7,3),
  SITUACAO                VARCHAR2(1) DEFAULT 'A',
  DATA_CADASTRO           DATE,
  CONSTRAINT PK_PRODUTO PRIMARY KEY (SEQUENCIAL_PRODUTO),
  CONSTRAINT UK_PRODUTO_CODIGO UNIQUE (CODIGO_PRODUTO)
);

CREATE INDEX OBRIX_VEN.IX_PRODUTO_MATERIAL ON OBRIX_VEN.PRODUTO (CODIGO_MATERIAL);

-- Stock ledger of products (production and sales movements).
CREATE TABLE OBRIX_VEN.CONTA_CORRENTE_PRODUTO (
  ID_CONTA_CORRENTE_PRODUTO  NUMBER(12) NOT NULL,
  CODIGO_EMPRESA             NUMBER(6) NOT NULL,
  SEQUENCIAL_PRODUTO         NUMBER(10) NOT NULL,
  CODIGO_ALMOXARIFADO        NUMBER(6),
  DATA_SALDO                 DATE NOT NULL,
  OPERACAO                   VARCHAR2(1),
  QUANTIDADE                 NUMBER(15,4),
  QUANTIDADE2                NUMBER(15,4),
  ID_ITEM_TABELA_PCP         NUMBER(12),
  CONSTRAINT PK_CONTA_CORRENTE_PRODUTO PRIMARY KEY (ID_CONTA_CORRENTE_PRODUTO)
);

-- Price tables.
CREATE TABLE OBRIX_VEN.TABELA_PRECO (
  NSEQ_TABELAPRECO  NUMBER(10) NOT NULL,
  NUMERO_TABELA     VARCHAR2(10),
  DESCRICAO         VARCHAR2(100),
  CANCELADO         NUMBER(1) DEFAULT 0,
  CONSTRAINT PK_TABELA_PRECO PRIMARY KEY (NSEQ_TABELAPRECO)
);

-- Prices of the products in a price table since a date.
CREATE TABLE OBRIX_VEN.ITEM_TABELA_PRECO (
  NSEQ_TABELAPRECO    NUMBER(10) NOT NULL,
  SEQUENCIAL_PRODUTO  NUMBER(10) NOT NULL,
  DATA_VIGENCIA       DATE NOT NULL,
  PRECO               NUMBER(15,6) NOT NULL,
  CONSTRAINT PK_ITEM_TABELA_PRECO PRIMARY KEY (NSEQ_TABELAPRECO, SEQUENCIAL_PRODUTO, DATA_VIGENCIA),
  CONSTRAINT FK_ITEM_TABELA_PRECO_TABELA FOREIGN KEY (NSEQ_TABELAPRECO) REFERENCES OBRIX_VEN.TABELA_PRECO (NSEQ_TABELAPRECO)
);

-- ----------------------------------------------------------------------------
-- Sales orders and categories
-- ----------------------------------------------------------------------------

-- Order categories (the sales "natures"), with the EFD adjustment codes of
-- their items.
CREATE TABLE OBRIX_VEN.CATEGORIA_PEDIDO (
  SEQUENCIAL_CATEGORIA_PEDIDO    NUMBER(10) NOT NULL,
  DESCRICAO                      VARCHAR2(100) NOT NULL,
  CODIGO_EMPRESA                 NUMBER(6),
  CODIGO_AJUSTE_DIF_ALIQUOTA     VARCHAR2(10),
  COD_AJUSTE_CREDITO_PRESUMIDO   VARCHAR2(10),
  COD_AJUSTE_ICMS_DESONERADO     VARCHAR2(10),
  DEVOLUCAO                      NUMBER(1) DEFAULT 0,
  CONSTRAINT PK_CATEGORIA_PEDIDO PRIMARY KEY (SEQUENCIAL_CATEGORIA_PEDIDO)
);

-- EFD adjustment codes per category and state.
CREATE TABLE OBRIX_VEN.CATEGORIA_AJUSTES_EFD (
  ID_CATEGORIA_AJUSTES_EFD     NUMBER(10) NOT NULL,
  SEQUENCIAL_CATEGORIA_PEDIDO  NUMBER(10),
  UF                           VARCHAR2(2),
  FINALIDADE                   VARCHAR2(2),
  CODIGO_AJUSTE                VARCHAR2(10),
  CODIGO_AJUSTE_DOC_FISCAL     VARCHAR2(10),
  ID_HISTORICO_ICMS            NUMBER(10),
  CONSTRAINT PK_CATEGORIA_AJUSTES_EFD PRIMARY KEY (ID_CATEGORIA_AJUSTES_EFD)
);

CREATE TABLE OBRIX_VEN.PEDIDO (
  SEQUENCIAL_PEDIDO            NUMBER(10) NOT NULL,
  CODIGO_EMPRESA               NUMBER(6) NOT NULL,
  ID_ENTIDADE                  NUMBER(10),
  SEQUENCIAL_CATEGORIA_PEDIDO  NUMBER(10),
  ID_LOCAL_ENTREGA             NUMBER(10),
  DATA_PEDIDO                  DATE,
  SITUACAO                     VARCHAR2(1),
  CONSTRAINT PK_PEDIDO PRIMARY KEY (SEQUENCIAL_PEDIDO)
);

CREATE TABLE OBRIX_VEN.ITEM_PEDIDO (
  SEQUENCIAL_ITEM_PEDIDO       NUMBER(12) NOT NULL,
  SEQUENCIAL_PEDIDO            NUMBER(10) NOT NULL,
  SEQUENCIAL_PRODUTO           NUMBER(10),
  QUANTIDADE                   NUMBER(15,4),
  PESO                         NUMBER(15,4),
  DATA_PROGRAMACAO             DATE,
  OPERACAO                     VARCHAR2(1),
  ORDEM_PRODUCAO               NUMBER(10),
  SEQ_CONTA_CORRENTE_ENTRADA   NUMBER(12),
  CONSTRAINT PK_ITEM_PEDIDO PRIMARY KEY (SEQUENCIAL_ITEM_PEDIDO)
);

-- Lots shipped under an order item (EFD K220 shipments).
CREATE TABLE OBRIX_VEN.ITEM_PEDIDO_LOTE (
  ID_ITEM_PEDIDO_LOTE     NUMBER(12) NOT NULL,
  SEQUENCIAL_ITEM_PEDIDO  NUMBER(12) NOT NULL,
  LOTE_ENTRADA            NUMBER(10),
  SEQUENCIAL_PRODUTO      NUMBER(10),
  PESO                    NUMBER(15,3),
  CONSTRAINT PK_ITEM_PEDIDO_LOTE PRIMARY KEY (ID_ITEM_PEDIDO_LOTE)
);

-- Sales orders of export (status "F" finished).
CREATE TABLE OBRIX_VEN.ORDEM_VENDA (
  SEQUENCIAL_ORDEM_VENDA  NUMBER(10) NOT NULL,
  CODIGO_EMPRESA          NUMBER(6) NOT NULL,
  SEQUENCIAL_PEDIDO       NUMBER(10),
  ID_PAIS                 NUMBER(6),
  SITUACAO                VARCHAR2(1),
  CONSTRAINT PK_ORDEM_VENDA PRIMARY KEY (SEQUENCIAL_ORDEM_VENDA)
);

-- ----------------------------------------------------------------------------
-- Outgoing document items (business side; the fiscal values live in
-- OBRIX_NFE.ITEM_NOTA under the same ID_ITEM_NOTA)
-- ----------------------------------------------------------------------------

CREATE TABLE OBRIX_VEN.ITEM_SAIDA_PRODUTO (
  SEQUENCIAL_ITEM_SAIDA          NUMBER(12) NOT NULL,
  SEQUENCIAL_NOTA_SAIDA          NUMBER(12) NOT NULL,
  ID_ITEM_NOTA                   NUMBER(12),
  SEQUENCIAL_PRODUTO             NUMBER(10),
  SEQUENCIAL_ITEM_PEDIDO         NUMBER(12),
  QUANTIDADE                     NUMBER(15,4),
  VALOR_UNITARIO                 NUMBER(15,6),
  COD_AJUSTE_CREDITO_PRESUMIDO   VARCHAR2(10),
  ID_HISTORICO_CRED_PRESUMIDO    NUMBER(10),
  COD_AJUSTE_PRESUMIDO_APURACAO  VARCHAR2(10),
  COD_AJUSTE_ICMS_DESONERADO     VARCHAR2(10),
  CONSTRAINT PK_ITEM_SAIDA_PRODUTO PRIMARY KEY (SEQUENCIAL_ITEM_SAIDA)
);

CREATE INDEX OBRIX_VEN.IX_ITEM_SAIDA_NOTA ON OBRIX_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_NOTA_SAIDA);

-- A note's item leaves as one sales item at most (the fiscal views give one row per document item):
-- unique, so a reader that takes none of the sales item's columns does not visit it.
CREATE UNIQUE INDEX OBRIX_VEN.IX_ITEM_SAIDA_ITEM_NOTA ON OBRIX_VEN.ITEM_SAIDA_PRODUTO (ID_ITEM_NOTA);

-- ----------------------------------------------------------------------------
-- Exports: invoices, containers, indirect exports (EFD 1100/1105/1110)
-- ----------------------------------------------------------------------------

CREATE TABLE OBRIX_VEN.INVOICE (
  ID_INVOICE              NUMBER(10) NOT NULL,
  CODIGO_EMPRESA          NUMBER(6) NOT NULL,
  SEQUENCIAL_ORDEM_VENDA  NUMBER(10),
  NUMERO_INVOICE          VARCHAR2(30),
  DATA_BL                 DATE,
  NUMERO_BL               VARCHAR2(30),
  TIPO_DECLARACAO_EXP     VARCHAR2(1),
  NUMERO_DECLARACAO_EXP   VARCHAR2(20),
  DATA_DECLARACAO_EXP     DATE,
  NUMERO_RE               VARCHAR2(20),
  DATA_RE                 DATE,
  DATA_AVERBACAO_SD       DATE,
  TP_CHC                  VARCHAR2(2),
  CHC_EMB                 VARCHAR2(30),
  DT_CHC                  DATE,
  CODIGO_PAIS             VARCHAR2(5),
  NAT_EXP                 NUMBER(1),
  CONSTRAINT PK_INVOICE PRIMARY KEY (ID_INVOICE)
);

CREATE TABLE OBRIX_VEN.CONTAINER (
  ID_CONTAINER           NUMBER(10) NOT NULL,
  ID_INVOICE             NUMBER(10) NOT NULL,
  SEQUENCIAL_PEDIDO      NUMBER(10),
  SEQUENCIAL_NOTA_SAIDA  NUMBER(12),
  NUMERO_CONTAINER       VARCHAR2(20),
  EXPORTACAO_INDIRETA    NUMBER(1) DEFAULT 0,
  NUMERO_RE              VARCHAR2(20),
  CONSTRAINT PK_CONTAINER PRIMARY KEY (ID_CONTAINER)
);

-- The containers of an invoice (the export records read them per declaration).
CREATE INDEX OBRIX_VEN.IX_CONTAINER_INVOICE ON OBRIX_VEN.CONTAINER (ID_INVOICE);

-- The products a container carries, each of a sales order (SEQUENCIAL_PEDIDO; empty: the
-- container's own order), with the export registration (RE) of its shipment when it has one
-- of its own: the container product's registration comes before the container's and the
-- invoice's.
CREATE TABLE OBRIX_VEN.CONTAINER_PRODUTO (
  ID_CONTAINER_PRODUTO   NUMBER(10) NOT NULL,
  ID_CONTAINER           NUMBER(10) NOT NULL,
  SEQUENCIAL_PEDIDO      NUMBER(10),
  SEQUENCIAL_PRODUTO     NUMBER(10),
  QUANTIDADE             NUMBER(15,4),
  NUMERO_RE              VARCHAR2(20),
  CONSTRAINT PK_CONTAINER_PRODUTO PRIMARY KEY (ID_CONTAINER_PRODUTO)
);

CREATE INDEX OBRIX_VEN.IX_CONTAINER_PRODUTO_CONTAINER ON OBRIX_VEN.CONTAINER_PRODUTO (ID_CONTAINER);
CREATE INDEX OBRIX_VEN.IX_CONTAINER_PRODUTO_PEDIDO ON OBRIX_VEN.CONTAINER_PRODUTO (SEQUENCIAL_PEDIDO);

-- Goods bought with the purpose of export (indirect export, EFD 1110).
CREATE TABLE OBRIX_VEN.CONTAINER_EXPORT_INDIRETA (
  ID_CONTAINER_EXPORT_INDIRETA  NUMBER(10) NOT NULL,
  ID_CONTAINER                  NUMBER(10) NOT NULL,
  SEQUENCIAL_NOTA_ENTRADA       NUMBER(12),
  CODIGO_FORNECEDOR_IND         NUMBER(10),
  NR_MEMO                       VARCHAR2(20),
  QUANTIDADE                    NUMBER(15,4),
  UNIDADE_MEDIDA                VARCHAR2(6),
  CONSTRAINT PK_CONTAINER_EXPORT_INDIRETA PRIMARY KEY (ID_CONTAINER_EXPORT_INDIRETA)
);

-- ----------------------------------------------------------------------------
-- Sales parameters
-- ----------------------------------------------------------------------------

CREATE TABLE OBRIX_VEN.PARAMETROS (
  CODIGO_EMPRESA                 NUMBER(6) NOT NULL,
  GERAR_CONTRIBUICAO_FUNDEINFRA  NUMBER(1) DEFAULT 0,
  RECOLHIMENTO_FUNDEINFRA        NUMBER(1) DEFAULT 0,
  CALCULA_VENCIMENTO_FUNDEINFRA  NUMBER(1) DEFAULT 0,
  DATA_VENCIMENTO                DATE,
  CONSTRAINT PK_PARAMETROS PRIMARY KEY (CODIGO_EMPRESA)
);

-- NF-e issued in contingency (EFD register 1300 and inconsistencies).
CREATE TABLE OBRIX_VEN.PARAMETROS_NFE_CONTINGENCIA (
  ID_PARAMETROS_NFE_CONTINGENCIA  NUMBER(10) NOT NULL,
  CODIGO_EMPRESA                  NUMBER(6) NOT NULL,
  COD_DISP                        VARCHAR2(2),
  COD_MOD                         VARCHAR2(2),
  SER                             VARCHAR2(3),
  SUB                             VARCHAR2(3),
  NUM_DOC_INI                     NUMBER(12),
  NUM_DOC_FIM                     NUMBER(12),
  NUMERO_AUTORIZACAO              VARCHAR2(60),
  DATA_INICIO                     DATE,
  DATA_FIM                        DATE,
  CONSTRAINT PK_PARAMETROS_NFE_CONTINGENCIA PRIMARY KEY (ID_PARAMETROS_NFE_CONTINGENCIA)
);

-- The first generation of the EFD file: the switches of the records under a C100 note
-- (complementary information C110 with its referred documents C113, fiscal coupons C114 and
-- places of collection and delivery C115, imports C120, withheld taxes C130, invoice C140 with
-- its instalments C141, carriage C160, ISSQN of an item C172, last ST entry C176), 1 = write.
CREATE TABLE OBRIX_VEN.CATEGORIA_PEDIDO (
  SEQUENCIAL_CATEGORIA_PEDIDO  NUMBER(10) NOT NULL,
  EFD_REGISTROC110             NUMBER(1) DEFAULT 0,
  EFD_REGISTROC113             NUMBER(1) DEFAULT 0,
  EFD_REGISTROC114             NUMBER(1) DEFAULT 0,
  EFD_REGISTROC115             NUMBER(1) DEFAULT 0,
  EFD_REGISTROC120             NUMBER(1) DEFAULT 0,
  EFD_REGISTROC130             NUMBER(1) DEFAULT 0,
  EFD_REGISTROC140             NUMBER(1) DEFAULT 0,
  EFD_REGISTROC141             NUMBER(1) DEFAULT 0,
  EFD_REGISTROC160             NUMBER(1) DEFAULT 0,
  EFD_REGISTROC172             NUMBER(1) DEFAULT 0,
  EFD_REGISTROC176             NUMBER(1) DEFAULT 0,
  CONSTRAINT PK_CATEGORIA_PEDIDO PRIMARY KEY (SEQUENCIAL_CATEGORIA_PEDIDO)
);
