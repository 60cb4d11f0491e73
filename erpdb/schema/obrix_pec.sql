-- ============================================================================
-- OBRIX_PEC: livestock. Cattle purchase orders and settlements, producer
-- documents, rural properties, cattle species, slaughter lots, weighings,
-- freight bills.
-- ============================================================================

-- ----------------------------------------------------------------------------
-- Cattle purchase
-- ----------------------------------------------------------------------------

CREATE TABLE OBRIX_PEC.ESPECIE_GADO (
  ID_ESPECIE_GADO               NUMBER(6) NOT NULL,
  DESCRICAO                     VARCHAR2(60) NOT NULL,
  CODIGO_MATERIAL_RECEBIMENTO   NUMBER(10),
  SEQUENCIAL_PRODUTO            NUMBER(10),
  PESO1                         NUMBER(15,3),
  PESO2                         NUMBER(15,3),
  CONSTRAINT PK_ESPECIE_GADO PRIMARY KEY (ID_ESPECIE_GADO)
);

-- Rural properties; INSCRICAO_PRODUTOR is the rural producer registration.
CREATE TABLE OBRIX_PEC.PROPRIEDADE_RURAL (
  ID_PROPRIEDADE_RURAL  NUMBER(10) NOT NULL,
  ID_ENTIDADE           NUMBER(10) NOT NULL,
  NOME                  VARCHAR2(100),
  CNPJ                  VARCHAR2(14),
  INSCRICAO_PRODUTOR    VARCHAR2(20),
  CEP                   VARCHAR2(9),
  UF                    VARCHAR2(2),
  ID_CIDADE             NUMBER(10),
  CONSTRAINT PK_PROPRIEDADE_RURAL PRIMARY KEY (ID_PROPRIEDADE_RURAL)
);

CREATE TABLE OBRIX_PEC.ORDEM_COMPRA_GADO (
  ID_ORDEM_COMPRA_GADO  NUMBER(10) NOT NULL,
  CODIGO_EMPRESA        NUMBER(6) NOT NULL,
  ID_ENTIDADE           NUMBER(10),
  ID_PROPRIEDADE_RURAL  NUMBER(10),
  ID_LINHA_PRODUCAO     NUMBER(10),
  DATA                  DATE,
  SEQUENCIAL_PRODUTO    NUMBER(10),
  ORIGEM                VARCHAR2(2),
  CONSTRAINT PK_ORDEM_COMPRA_GADO PRIMARY KEY (ID_ORDEM_COMPRA_GADO)
);

-- Settlements of a cattle purchase.
CREATE TABLE OBRIX_PEC.ACERTO (
  ID_ACERTO             NUMBER(10) NOT NULL,
  ID_ORDEM_COMPRA_GADO  NUMBER(10),
  SEQUENCIAL_NOTA_ENTRADA  NUMBER(12),
  DATA                  DATE,
  CONSTRAINT PK_ACERTO PRIMARY KEY (ID_ACERTO)
);

-- Documents of a settlement. TIPO: "J" the company's own entry note, "C"
-- complement...
CREATE TABLE OBRIX_PEC.ACERTO_NOTA_FISCAL (
  ID_ACERTO_NOTA_FISCAL    NUMBER(12) NOT NULL,
  ID_ACERTO                NUMBER(10) NOT NULL,
  SEQUENCIAL_NOTA_ENTRADA  NUMBER(12),
  TIPO                     VARCHAR2(1),
  CATEGORIA_COMPLEMENTO    NUMBER(10),
  CONSTRAINT PK_ACERTO_NOTA_FISCAL PRIMARY KEY (ID_ACERTO_NOTA_FISCAL)
);

-- Documents issued by the rural producer.
CREATE TABLE OBRIX_PEC.NOTA_FISCAL_PRODUTOR (
  ID_NOTA_FISCAL_PRODUTOR       NUMBER(12) NOT NULL,
  ID_ACERTO                     NUMBER(10) NOT NULL,
  ID_ENTIDADE                   NUMBER(10),
  ID_PROPRIEDADE_RURAL          NUMBER(10),
  MODELO                        VARCHAR2(2),
  SERIE                         VARCHAR2(3),
  NUMERO_NOTA_FISCAL_PRODUTOR   VARCHAR2(20),
  CHAVE_ACESSO                  VARCHAR2(44),
  DATA_EMISSAO                  DATE,
  CFOP                          NUMBER(4),
  VALOR                         NUMBER(15,2),
  CONSTRAINT PK_NOTA_FISCAL_PRODUTOR PRIMARY KEY (ID_NOTA_FISCAL_PRODUTOR)
);

-- ----------------------------------------------------------------------------
-- Slaughter
-- ----------------------------------------------------------------------------

CREATE TABLE OBRIX_PEC.LOTE_ABATE (
  ID_LOTE_ABATE         NUMBER(10) NOT NULL,
  CODIGO_EMPRESA        NUMBER(6) NOT NULL,
  ID_ORDEM_COMPRA_GADO  NUMBER(10),
  DATA                  DATE,
  DATA_ENCERRAMENTO     DATE,
  USUARIO_ENCERRAMENTO  VARCHAR2(30),
  CONSTRAINT PK_LOTE_ABATE PRIMARY KEY (ID_LOTE_ABATE)
);

CREATE TABLE OBRIX_PEC.CARCACA_PESAGEM (
  ID_CARCACA_PESAGEM  NUMBER(12) NOT NULL,
  ID_LOTE_ABATE       NUMBER(10) NOT NULL,
  ID_ESPECIE_GADO     NUMBER(6),
  PESO1               NUMBER(15,3),
  PESO2               NUMBER(15,3),
  CONSTRAINT PK_CARCACA_PESAGEM PRIMARY KEY (ID_CARCACA_PESAGEM)
);

CREATE TABLE OBRIX_PEC.PESAGEM_DESOSSA (
  ID_PESAGEM_DESOSSA  NUMBER(12) NOT NULL,
  CODIGO_EMPRESA      NUMBER(6) NOT NULL,
  ORDEM_PRODUCAO      NUMBER(10),
  LOTE_ENTRADA        NUMBER(10),
  SEQUENCIAL_PRODUTO  NUMBER(10),
  DATA_MOVIMENTO      DATE,
  PESO                NUMBER(15,3),
  CONSTRAINT PK_PESAGEM_DESOSSA PRIMARY KEY (ID_PESAGEM_DESOSSA)
);

-- ----------------------------------------------------------------------------
-- Freight bills (EFD D120, D130, D160, D162)
-- ----------------------------------------------------------------------------

-- SEQUENCIAL_NOTA_SAIDA_FRETE: the transport document; SEQUENCIAL_NOTA_SAIDA:
-- the transported sales document. QUEMPAGA: 0 sender, 1 addressee.
CREATE TABLE OBRIX_PEC.FRETE_CTRC (
  ID_FRETE_CTRC                NUMBER(12) NOT NULL,
  SEQUENCIAL_NOTA_SAIDA_FRETE  NUMBER(12) NOT NULL,
  SEQUENCIAL_NOTA_SAIDA        NUMBER(12),
  ID_CIDADE_COLETA             NUMBER(10),
  ID_CIDADE_ENTREGA            NUMBER(10),
  ID_ENTIDADE_REMETENTE        NUMBER(10),
  ID_ENTIDADE_DESTINATARIO     NUMBER(10),
  PLACA                        VARCHAR2(8),
  UF_PLACA                     VARCHAR2(2),
  QUEMPAGA                     NUMBER(1),
  VALOR_TOTAL                  NUMBER(15,2),
  VALOR_SEC_CAT                NUMBER(15,2),
  VALOR_DESPESAS               NUMBER(15,2),
  VALOR_PEDAGIO                NUMBER(15,2),
  VALOR_OUTROS                 NUMBER(15,2),
  CONSTRAINT PK_FRETE_CTRC PRIMARY KEY (ID_FRETE_CTRC)
);
