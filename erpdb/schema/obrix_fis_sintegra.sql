-- ============================================================================
-- What the Sintegra file reads beyond the base schema and the declarations'
-- document view: the GRF flags of the entry-note categories, the record-51 flags
-- of both directions' categories and the GRF product codes of the materials
-- (São Paulo's record 88 GRF set).
-- ============================================================================

-- REGISTRO_88_GRF: 1 when the category's entries belong to the GRF set;
-- LIVRO_FISCAL: 1 when its notes enter the fiscal books; REGISTRO_51: 1 when
-- they belong in record 51 (the IPI totals); INCIDE_IPI: 1 when the category's
-- operations bear IPI (every note of it is an IPI note, an exempt one too), 0
-- when they do not, empty when the category does not say (the note's own IPI
-- decides).
CREATE TABLE OBRIX_MAT.CATEGORIA_NOTA_ENTRADA (
  SEQUENCIAL_CATEGORIA_ENTRADA  NUMBER(10) NOT NULL,
  REGISTRO_88_GRF               NUMBER(1) DEFAULT 0,
  LIVRO_FISCAL                  NUMBER(1) DEFAULT 1,
  REGISTRO_51                   NUMBER(1) DEFAULT 1,
  INCIDE_IPI                    NUMBER(1),
  CONSTRAINT PK_CATEGORIA_NOTA_ENTRADA PRIMARY KEY (SEQUENCIAL_CATEGORIA_ENTRADA)
);

-- The same record-51 flags of the order categories (the exits).
CREATE TABLE OBRIX_VEN.CATEGORIA_PEDIDO (
  SEQUENCIAL_CATEGORIA_PEDIDO  NUMBER(10) NOT NULL,
  REGISTRO_51                  NUMBER(1) DEFAULT 1,
  INCIDE_IPI                   NUMBER(1),
  CONSTRAINT PK_CATEGORIA_PEDIDO PRIMARY KEY (SEQUENCIAL_CATEGORIA_PEDIDO)
);

-- The product code the São Paulo GRF gives a material.
CREATE TABLE OBRIX_FIS.PRODUTO_SEFAZ_GRF (
  CODIGO_MATERIAL     NUMBER(10) NOT NULL,
  CODIGO_PRODUTO_GRF  VARCHAR2(14) NOT NULL,
  CONSTRAINT PK_PRODUTO_SEFAZ_GRF PRIMARY KEY (CODIGO_MATERIAL)
);

-- Carriers: their CNPJ, registration, state and the plate of the vehicle they
-- use as a rule.
CREATE TABLE OBRIX_VEN.TRANSPORTADORA (
  ID_TRANSPORTADORA   NUMBER(10) NOT NULL,
  ID_ENTIDADE         NUMBER(10),
  NOME                VARCHAR2(100),
  CGC                 VARCHAR2(18),
  INSCRICAO_ESTADUAL  VARCHAR2(20),
  UF                  VARCHAR2(2),
  PLACA_VEICULO       VARCHAR2(8),
  UF_PLACA            VARCHAR2(2),
  CONSTRAINT PK_TRANSPORTADORA PRIMARY KEY (ID_TRANSPORTADORA)
);

-- Transport modes (1 road, 2 rail, ...); UTILIZA_PLACA: 1 when its vehicles carry
-- a plate.
CREATE TABLE OBRIX_MAT.MODALIDADE_TRANSPORTE (
  CODIGO_MODALIDADE_TRANSPORTE  NUMBER(1) NOT NULL,
  DESCRICAO                     VARCHAR2(60),
  UTILIZA_PLACA                 NUMBER(1) DEFAULT 0,
  CONSTRAINT PK_MODALIDADE_TRANSPORTE PRIMARY KEY (CODIGO_MODALIDADE_TRANSPORTE)
);

-- How an entry note was carried: its carrier, transport mode (1 when empty) and the
-- vehicle's plate when it differs from the carrier's.
CREATE TABLE OBRIX_MAT.NOTA_ENTRADA (
  SEQUENCIAL_NOTA_ENTRADA       NUMBER(12) NOT NULL,
  ID_TRANSPORTADORA             NUMBER(10),
  CODIGO_MODALIDADE_TRANSPORTE  NUMBER(1),
  PLACA_VEICULO                 VARCHAR2(8),
  UF_PLACA                      VARCHAR2(2),
  CONSTRAINT PK_NOTA_ENTRADA PRIMARY KEY (SEQUENCIAL_NOTA_ENTRADA)
);

-- The software house of the system, as record 88 SF of the Mato Grosso do Sul
-- Sintegra names it: its name, CNPJ, the CPF of its technician, its telephone and
-- e-mail.
CREATE TABLE OBRIX.CONFIG_OBRIX (
  ID_CONFIG                   NUMBER(1) DEFAULT 1 NOT NULL,
  SOFTWARE_HOUSE_NOME         VARCHAR2(35),
  SOFTWARE_HOUSE_CNPJ         VARCHAR2(18),
  SOFTWARE_HOUSE_CPF_TECNICO  VARCHAR2(14),
  SOFTWARE_HOUSE_FONE         VARCHAR2(20),
  SOFTWARE_HOUSE_EMAIL        VARCHAR2(50),
  CONSTRAINT PK_CONFIG_OBRIX PRIMARY KEY (ID_CONFIG)
);
