-- ============================================================================
-- OBRIX_PCP: production planning and control. Production orders (the
-- production tables of a day or order), production lines, families and
-- groups, technical sheets, production lots and weighings, returns of
-- industrialisation by third parties (EFD Block K).
-- ============================================================================

-- ----------------------------------------------------------------------------
-- Families, groups and technical sheets
-- ----------------------------------------------------------------------------

-- ORDEM_CUSTO: the cost order of the family's production (EFD COD_DOC_OP).
CREATE TABLE OBRIX_PCP.FAMILIA (
  CODIGO_FAMILIA    NUMBER(6) NOT NULL,
  DESCRICAO         VARCHAR2(100) NOT NULL,
  ORDEM_CUSTO       NUMBER(6) DEFAULT 1,
  TIPO_PROCESSO     VARCHAR2(1),
  AGRUPAMENTO       VARCHAR2(10),
  CONSTRAINT PK_PCP_FAMILIA PRIMARY KEY (CODIGO_FAMILIA)
);

-- Product groups. APURACAO_RENDIMENTO: "P" yield by production (or empty).
CREATE TABLE OBRIX_PCP.GRUPO (
  CODIGO_GRUPO         NUMBER(6) NOT NULL,
  CODIGO_FAMILIA       NUMBER(6),
  DESCRICAO            VARCHAR2(100) NOT NULL,
  APURACAO_RENDIMENTO  VARCHAR2(1),
  CONSTRAINT PK_PCP_GRUPO PRIMARY KEY (CODIGO_GRUPO)
);

-- Raw materials (products) consumed by the products of a group.
CREATE TABLE OBRIX_PCP.GRUPO_MATERIA_PRIMA (
  ID_GRUPO_MATERIA_PRIMA  NUMBER(10) NOT NULL,
  CODIGO_GRUPO            NUMBER(6) NOT NULL,
  SEQUENCIAL_PRODUTO      NUMBER(10) NOT NULL,
  SOBRA_PRODUCAO          NUMBER(1) DEFAULT 0,
  CONSTRAINT PK_GRUPO_MATERIA_PRIMA PRIMARY KEY (ID_GRUPO_MATERIA_PRIMA)
);

-- Raw materials (products) of a family's production: with the group's own list, what a
-- remittance for industrialisation by a third party applies to a product of the family's groups
-- (EFD K255 of 2016).
CREATE TABLE OBRIX_PCP.FAMILIA_MATERIA_PRIMA (
  ID_FAMILIA_MATERIA_PRIMA  NUMBER(10) NOT NULL,
  CODIGO_FAMILIA            NUMBER(6) NOT NULL,
  SEQUENCIAL_PRODUTO        NUMBER(10) NOT NULL,
  CONSTRAINT PK_FAMILIA_MATERIA_PRIMA PRIMARY KEY (ID_FAMILIA_MATERIA_PRIMA)
);

-- A component sheet: a mixture or sub-assembly that the lines of other sheets consume, each of
-- its lines per unit of what it makes (EFD 0210 expands it into its lines).
CREATE TABLE OBRIX_PCP.FICHA_TECNICA (
  ID_FICHA_TECNICA  NUMBER(10) NOT NULL,
  DESCRICAO         VARCHAR2(100),
  CONSTRAINT PK_FICHA_TECNICA PRIMARY KEY (ID_FICHA_TECNICA)
);

-- Technical sheet: the materials of a product (SEQUENCIAL_PRODUTO), QUANTIDADE per unit of the
-- product. ID_FICHA_TECNICA: the component sheet the line belongs to (empty: the product's own
-- line; a line of a component sheet that is no product's has no SEQUENCIAL_PRODUTO).
-- ID_FICHA_TECNICA_COMPONENTE: the line consumes that component sheet QUANTIDADE times (its
-- material names the intermediate). TIPO "G": a line that is no input of the standard
-- consumption (EFD 0210 leaves it out, with what it points to); empty or any other kind an input.
CREATE TABLE OBRIX_PCP.FICHA_TECNICA_ITEM (
  ID_FICHA_TECNICA_ITEM        NUMBER(10) NOT NULL,
  SEQUENCIAL_PRODUTO           NUMBER(10),
  CODIGO_MATERIAL              NUMBER(10) NOT NULL,
  QUANTIDADE                   NUMBER(15,6),
  ID_FICHA_TECNICA             NUMBER(10),
  ID_FICHA_TECNICA_COMPONENTE  NUMBER(10),
  TIPO                         VARCHAR2(1),
  CONSTRAINT PK_FICHA_TECNICA_ITEM PRIMARY KEY (ID_FICHA_TECNICA_ITEM)
);
CREATE INDEX OBRIX_PCP.IX_FICHA_TECNICA_ITEM_FICHA ON OBRIX_PCP.FICHA_TECNICA_ITEM (ID_FICHA_TECNICA);

-- Registered substitutes of a technical-sheet item (EFD K255 COD_INS_SUBST).
CREATE TABLE OBRIX_PCP.FICHA_TECNICA_ITEM_SUB (
  ID_FICHA_TECNICA_ITEM_SUB  NUMBER(10) NOT NULL,
  ID_FICHA_TECNICA_ITEM      NUMBER(10) NOT NULL,
  CODIGO_MATERIAL            NUMBER(10) NOT NULL,
  CONSTRAINT PK_FICHA_TECNICA_ITEM_SUB PRIMARY KEY (ID_FICHA_TECNICA_ITEM_SUB)
);

-- ----------------------------------------------------------------------------
-- Lines and orders
-- ----------------------------------------------------------------------------

-- TIPO_PROCESSO: "B" industrialisation by third parties, other values own
-- production.
CREATE TABLE OBRIX_PCP.LINHA_PRODUCAO (
  ID_LINHA_PRODUCAO  NUMBER(10) NOT NULL,
  CODIGO_EMPRESA     NUMBER(6) NOT NULL,
  DESCRICAO          VARCHAR2(100),
  TIPO_PROCESSO      VARCHAR2(1),
  SITUACAO           VARCHAR2(1),
  DIAS_PRODUCAO      NUMBER(3),
  CONSTRAINT PK_LINHA_PRODUCAO PRIMARY KEY (ID_LINHA_PRODUCAO)
);

-- A production order. OPERACAO: "P" production, "R" reprocessing, "C"
-- reclassification. ORIGEM: "M" manual, "B" industrialisation return.
-- PRODUCAO_CONJUNTA: 1 joint production (EFD K290 to K292). DATA_FECHAMENTO: the day an order of
-- industrialisation by a third party was closed with its returns (EFD K250 of 2016).
CREATE TABLE OBRIX_PCP.TABELA_PCP (
  ID_TABELA_PCP      NUMBER(12) NOT NULL,
  CODIGO_EMPRESA     NUMBER(6) NOT NULL,
  ID_LINHA_PRODUCAO  NUMBER(10),
  CODIGO_FAMILIA     NUMBER(6),
  DATA_PROGRAMACAO   DATE,
  DATA_ENCERRAMENTO  DATE,
  DATA_FECHAMENTO    DATE,
  OPERACAO           VARCHAR2(1),
  ORIGEM             VARCHAR2(1),
  PRODUCAO_CONJUNTA  NUMBER(1) DEFAULT 0,
  CONSTRAINT PK_TABELA_PCP PRIMARY KEY (ID_TABELA_PCP)
);

CREATE TABLE OBRIX_PCP.ITEM_TABELA_PCP (
  ID_ITEM_TABELA_PCP     NUMBER(12) NOT NULL,
  ID_TABELA_PCP          NUMBER(12) NOT NULL,
  SEQUENCIAL_PRODUTO     NUMBER(10),
  QUANTIDADE             NUMBER(15,4),
  QUANTIDADE2            NUMBER(15,4),
  QUANTIDADE_PRODUZIDA   NUMBER(15,4),
  CONSTRAINT PK_ITEM_TABELA_PCP PRIMARY KEY (ID_ITEM_TABELA_PCP),
  CONSTRAINT FK_ITEM_TABELA_PCP_ORDEM FOREIGN KEY (ID_TABELA_PCP) REFERENCES OBRIX_PCP.TABELA_PCP (ID_TABELA_PCP)
);

-- Production orders of a production table (weighings point to them).
CREATE TABLE OBRIX_PCP.ORDEM_PRODUCAO (
  ORDEM_PRODUCAO     NUMBER(10) NOT NULL,
  ID_TABELA_PCP      NUMBER(12) NOT NULL,
  SEQUENCIAL_PRODUTO NUMBER(10),
  QTDE               NUMBER(15,4),
  CONSTRAINT PK_ORDEM_PRODUCAO PRIMARY KEY (ORDEM_PRODUCAO)
);

-- Returns of goods sent for industrialisation. TIPO_RETORNO: "A" applied, "P" the product made.
CREATE TABLE OBRIX_PCP.TABELA_PCP_RET_BENEFICIAMENTO (
  ID_TABELA_PCP_RET        NUMBER(12) NOT NULL,
  ID_TABELA_PCP            NUMBER(12) NOT NULL,
  SEQUENCIAL_ITEM_ENTRADA  NUMBER(12) NOT NULL,
  TIPO_RETORNO             VARCHAR2(1),
  CONSTRAINT PK_TABELA_PCP_RET PRIMARY KEY (ID_TABELA_PCP_RET)
);

-- Outgoing notes that sent goods to a third party for the industrialisation of a production
-- table (CFOP 5901/6901).
CREATE TABLE OBRIX_PCP.TABELA_PCP_REM_BENEFICIAMENTO (
  ID_TABELA_PCP_REM      NUMBER(12) NOT NULL,
  ID_TABELA_PCP          NUMBER(12) NOT NULL,
  SEQUENCIAL_NOTA_SAIDA  NUMBER(12) NOT NULL,
  CONSTRAINT PK_TABELA_PCP_REM PRIMARY KEY (ID_TABELA_PCP_REM)
);

CREATE INDEX OBRIX_PCP.IX_TABELA_PCP_REM_TABELA ON OBRIX_PCP.TABELA_PCP_REM_BENEFICIAMENTO (ID_TABELA_PCP);

-- ----------------------------------------------------------------------------
-- Lots, weighings and yields
-- ----------------------------------------------------------------------------

-- Lot parameters. ORIGEM: "P" production, "M" manual; RENDIMENTO 1 counts
-- for yield; SOBRA_PRODUCAO 1 a production leftover.
CREATE TABLE OBRIX_PCP.PARAMETRO_LOTE (
  ID_PARAMETRO_LOTE    NUMBER(6) NOT NULL,
  DESCRICAO            VARCHAR2(100),
  ORIGEM               VARCHAR2(1),
  RENDIMENTO           NUMBER(1) DEFAULT 0,
  SOBRA_PRODUCAO       NUMBER(1) DEFAULT 0,
  CONSTRAINT PK_PARAMETRO_LOTE PRIMARY KEY (ID_PARAMETRO_LOTE)
);

-- Production lots. ESPECIE_MOVIMENTO: "PRD" production, "REP" reprocessing.
CREATE TABLE OBRIX_PCP.LOTE_ENTRADA (
  LOTE_ENTRADA          NUMBER(10) NOT NULL,
  CODIGO_ALMOXARIFADO   NUMBER(6),
  ID_TABELA_PCP         NUMBER(12),
  ID_PARAMETRO_LOTE     NUMBER(6),
  SEQUENCIAL_PRODUTO    NUMBER(10),
  ESPECIE_MOVIMENTO     VARCHAR2(3),
  DATA_PRODUCAO         DATE,
  DATA_CANCELAMENTO     DATE,
  PESO                  NUMBER(15,3),
  QUANTIDADE            NUMBER(15,4),
  CONSTRAINT PK_LOTE_ENTRADA PRIMARY KEY (LOTE_ENTRADA)
);

CREATE TABLE OBRIX_PCP.PESAGEM_PRODUTO (
  ID_PESAGEM_PRODUTO    NUMBER(12) NOT NULL,
  CODIGO_ALMOXARIFADO   NUMBER(6),
  ID_TABELA_PCP         NUMBER(12),
  ID_PARAMETRO_LOTE     NUMBER(6),
  SEQUENCIAL_PRODUTO    NUMBER(10),
  DATA_PRODUCAO         DATE,
  PESO                  NUMBER(15,3),
  CONSTRAINT PK_PESAGEM_PRODUTO PRIMARY KEY (ID_PESAGEM_PRODUTO)
);

-- Quarters of a slaughtered carcass.
CREATE TABLE OBRIX_PCP.QUARTEIO (
  ID_QUARTEIO          NUMBER(12) NOT NULL,
  ID_CARCACA_PESAGEM   NUMBER(12),
  LOTE_ENTRADA         NUMBER(10),
  SEQUENCIAL_PRODUTO   NUMBER(10),
  DATA_PRODUCAO        DATE,
  PESO                 NUMBER(15,3),
  CONSTRAINT PK_QUARTEIO PRIMARY KEY (ID_QUARTEIO)
);

-- Product transformations (one product turned into another, EFD K220).
CREATE TABLE OBRIX_PCP.TRANSFORMACAO_PRODUTO (
  ID_TRANSFORMACAO_PRODUTO  NUMBER(12) NOT NULL,
  CODIGO_EMPRESA            NUMBER(6) NOT NULL,
  DATA                      DATE NOT NULL,
  SEQUENCIAL_PRODUTO_ORI    NUMBER(10),
  SEQUENCIAL_PRODUTO_DEST   NUMBER(10),
  PESO                      NUMBER(15,3),
  CONSTRAINT PK_TRANSFORMACAO_PRODUTO PRIMARY KEY (ID_TRANSFORMACAO_PRODUTO)
);
