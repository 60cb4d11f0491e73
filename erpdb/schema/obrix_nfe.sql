-- ============================================================================
-- OBRIX_NFE: the fiscal documents. One header per document of any direction
-- and model (NF-e, NFC-e, CT-e, utility bills, receipts) and one row per
-- document item with its tax values; the document adjustments, returns,
-- contingency numbering and the EFD generators' registration work tables.
-- The business tables (OBRIX_MAT.NOTA_ENTRADA, OBRIX_MAT.NOTA_SAIDA and their
-- items) point here by ID_NOTA_FISCAL and ID_ITEM_NOTA.
-- ============================================================================

-- ----------------------------------------------------------------------------
-- Documents
-- ----------------------------------------------------------------------------

-- TIPO_DOCUMENTO: 0 incoming, 1 outgoing. EMITENTE: 0 own issue, 1 third
-- party. MODELO: the document model code ("55", "65", "57", "06", ...).
-- SITUACAO_NFE: "A" authorised, "C" cancelled, "G" denied, "I" voided number.
-- COD_SIT: the EFD status code ("00", "01", "02", "03", "04", "05", "06",
-- "07", "08"). REGISTRO_EFD: the EFD record group of the document ("C100",
-- "C400", "C500", "C800", "D100", "D500").
CREATE TABLE OBRIX_NFE.NOTA_FISCAL (
  ID_NOTA_FISCAL                  NUMBER(12) NOT NULL,
  CODIGO_EMPRESA                  NUMBER(6) NOT NULL,
  TIPO_DOCUMENTO                  NUMBER(1) NOT NULL,
  EMITENTE                        NUMBER(1) NOT NULL,
  ID_ENTIDADE                     NUMBER(10),
  ESPECIE                         VARCHAR2(5) DEFAULT 'NFE',
  MODELO                          VARCHAR2(2) NOT NULL,
  SERIE                           VARCHAR2(3),
  SUBSERIE                        VARCHAR2(3),
  DOCUMENTO                       VARCHAR2(20) NOT NULL,
  CHAVE_ACESSO                    VARCHAR2(44),
  NUMERO_PROTOCOLO                VARCHAR2(20),
  DATA_EMISSAO                    DATE NOT NULL,
  DATA_SAIDA_ENTRADA              DATE,
  SITUACAO                        VARCHAR2(1) DEFAULT 'N',
  SITUACAO_NFE                    VARCHAR2(1) DEFAULT 'A',
  COD_SIT                         VARCHAR2(2) DEFAULT '00' NOT NULL,
  REGISTRO_EFD                    VARCHAR2(4) NOT NULL,
  CODIGO_FORMA_EMISSAO            NUMBER(1) DEFAULT 1,
  ID_PARAMETROS_NFE_CONTINGENCIA  NUMBER(10),
  FORMA_PAGAMENTO                 NUMBER(1) DEFAULT 0,
  MODALIDADE_FRETE                NUMBER(1) DEFAULT 9,
  FINALIDADE                      NUMBER(1) DEFAULT 1,
  VALOR_TOTAL                     NUMBER(15,2) DEFAULT 0,
  TOTAL_PRODUTOS                  NUMBER(15,2) DEFAULT 0,
  VLR_ICMS_INTER_UF_DESTINO_TOT   NUMBER(15,2),
  VR_ICMS_INTER_UF_REM_TOT        NUMBER(15,2),
  VLR_COMBATE_POBREZA_TOT         NUMBER(15,2),
  ALIQ_ICMS_INTERNA_UF_DESTINO    NUMBER(7,4),
  OBSERVACOES                     VARCHAR2(4000),
  COD_OBS                         VARCHAR2(6),
  CODIGO_MUNICIPIO                VARCHAR2(7),
  MUNICIPIO_ORIGEM_FRETE          VARCHAR2(7),
  MUNICIPIO_DESTINO_FRETE         VARCHAR2(7),
  CODIGO_TIPO_LIGACAO             NUMBER(2),
  CODIGO_GRUPO_TENSAO             NUMBER(2),
  ID_NOTA_FISCAL_REFERENCIA       NUMBER(12),
  DATA_CANCELAMENTO               DATE,
  CONSTRAINT PK_NOTA_FISCAL PRIMARY KEY (ID_NOTA_FISCAL)
);

CREATE INDEX OBRIX_NFE.IX_NOTA_FISCAL_EMISSAO ON OBRIX_NFE.NOTA_FISCAL (CODIGO_EMPRESA, DATA_EMISSAO);

CREATE INDEX OBRIX_NFE.IX_NOTA_FISCAL_ENTRADA ON OBRIX_NFE.NOTA_FISCAL (CODIGO_EMPRESA, DATA_SAIDA_ENTRADA);

-- The contingency notes of a company and period (the numbering runs of the EFD's 1700 and 1710).
CREATE INDEX OBRIX_NFE.IX_NOTA_FISCAL_CONTINGENCIA ON OBRIX_NFE.NOTA_FISCAL (CODIGO_EMPRESA, CODIGO_FORMA_EMISSAO, DATA_EMISSAO);

-- Items. Amounts in reais; rates in percent. CST_ICMS: origin digit and
-- the two-digit CST ("000", "010", "060", "090", ...) or, for the simple
-- national regime, CSOSN holds the three-digit code ("101", "102", "500").
-- IND_MOV: the item's physical movement (EFD C170): 0 the goods move; 1 they do not (a
-- complementary note, simple billing, a symbolic shipment); empty when never stated.
CREATE TABLE OBRIX_NFE.ITEM_NOTA (
  ID_ITEM_NOTA                    NUMBER(12) NOT NULL,
  ID_NOTA_FISCAL                  NUMBER(12) NOT NULL,
  TIPO_DOCUMENTO                  NUMBER(1) NOT NULL,
  NUMERO_ITEM                     NUMBER(4) NOT NULL,
  CODIGO_MATERIAL                 NUMBER(10),
  CODIGO_PRODUTO                  VARCHAR2(60),
  DESCRICAO                       VARCHAR2(250),
  UNIDADE_MEDIDA                  VARCHAR2(6),
  QUANTIDADE                      NUMBER(15,4) DEFAULT 0,
  VALOR_UNITARIO                  NUMBER(15,6) DEFAULT 0,
  TOTAL_ITEM                      NUMBER(15,2) DEFAULT 0,
  VALOR_DESCONTO                  NUMBER(15,2) DEFAULT 0,
  VALOR_FRETE                     NUMBER(15,2) DEFAULT 0,
  VALOR_SEGURO                    NUMBER(15,2) DEFAULT 0,
  VALOR_OUTRAS_DESPESAS           NUMBER(15,2) DEFAULT 0,
  VALOR_CONTABIL                  NUMBER(15,2) DEFAULT 0,
  ISENTA_VALOR_CONTABIL           NUMBER(1) DEFAULT 0,
  CFOP                            NUMBER(4) NOT NULL,
  CST_ICMS                        VARCHAR2(3),
  CSOSN                           VARCHAR2(3),
  NCM                             VARCHAR2(8),
  CODIGO_CEST                     VARCHAR2(7),
  GTIN                            VARCHAR2(14),
  BASE_CALCULO_ICMS               NUMBER(15,2) DEFAULT 0,
  ALIQUOTA_ICMS                   NUMBER(7,4) DEFAULT 0,
  VALOR_ICMS                      NUMBER(15,2) DEFAULT 0,
  VALOR_REDUCAO_BASE_CALCULO      NUMBER(15,2) DEFAULT 0,
  VALOR_ICMS_ISENTAS              NUMBER(15,2) DEFAULT 0,
  VALOR_ICMS_OUTRAS               NUMBER(15,2) DEFAULT 0,
  BASE_CALCULO_ICMS_ST            NUMBER(15,2) DEFAULT 0,
  ALIQUOTA_ICMS_ST                NUMBER(7,4) DEFAULT 0,
  VALOR_ICMS_ST                   NUMBER(15,2) DEFAULT 0,
  VALOR_ICMS_ST_SUBSTITUIDO       NUMBER(15,2) DEFAULT 0,
  CST_IPI                         VARCHAR2(2),
  BASE_CALCULO_IPI                NUMBER(15,2) DEFAULT 0,
  ALIQUOTA_IPI                    NUMBER(7,4) DEFAULT 0,
  VLR_IPI_ITEM                    NUMBER(15,2) DEFAULT 0,
  VALOR_IPI_OUTRAS                NUMBER(15,2) DEFAULT 0,
  CST_PIS                         VARCHAR2(2),
  BASE_CALCULO_PIS                NUMBER(15,2) DEFAULT 0,
  ALIQUOTA_PIS                    NUMBER(7,4) DEFAULT 0,
  VALOR_PIS                       NUMBER(15,2) DEFAULT 0,
  CST_COFINS                      VARCHAR2(2),
  BASE_CALCULO_COFINS             NUMBER(15,2) DEFAULT 0,
  ALIQUOTA_COFINS                 NUMBER(7,4) DEFAULT 0,
  VALOR_COFINS                    NUMBER(15,2) DEFAULT 0,
  BASE_DIFERENCIAL_ALIQUOTA       NUMBER(15,2) DEFAULT 0,
  DIFERENCIAL_ALIQUOTA_ICMS       NUMBER(7,4) DEFAULT 0,
  VALOR_ICMS_DIFERENCIAL          NUMBER(15,2) DEFAULT 0,
  COD_AJUSTE_DIFAL                VARCHAR2(10),
  BASE_ICMS_UF_DESTINO            NUMBER(15,2) DEFAULT 0,
  ALIQ_ICMS_INTERNA_UF_DESTINO    NUMBER(7,4) DEFAULT 0,
  ALIQ_ICMS_INTERESTADUAL         NUMBER(7,4) DEFAULT 0,
  VLR_ICMS_INTER_UF_DESTINO       NUMBER(15,2) DEFAULT 0,
  VR_ICMS_INTER_UF_REM            NUMBER(15,2) DEFAULT 0,
  ALIQUOTA_COMBATE_POBREZA        NUMBER(7,4) DEFAULT 0,
  VALOR_COMBATE_POBREZA           NUMBER(15,2) DEFAULT 0,
  BASE_CREDITO_PRESUMIDO          NUMBER(15,2) DEFAULT 0,
  ALIQUOTA_CREDITO_PRESUMIDO      NUMBER(7,4) DEFAULT 0,
  VALOR_CREDITO_PRESUMIDO         NUMBER(15,2) DEFAULT 0,
  COD_AJUSTE_CREDITO_PRESUMIDO    VARCHAR2(10),
  COD_AJUSTE_PRESUMIDO_APURACAO   VARCHAR2(10),
  ID_HISTORICO_CRED_PRESUMIDO     NUMBER(10),
  BASE_CALCULO_DESONERACAO_ICMS   NUMBER(15,2) DEFAULT 0,
  ALIQUOTA_DESONERACAO_ICMS       NUMBER(7,4) DEFAULT 0,
  VALOR_DESONERACAO_ICMS          NUMBER(15,2) DEFAULT 0,
  COD_AJUSTE_ICMS_DESONERADO      VARCHAR2(10),
  GERA_ESTORNO_DEBITO_INDEVIDO    NUMBER(1) DEFAULT 0,
  VALOR_ESTORNO_DEBITO_INDEVIDO   NUMBER(15,2) DEFAULT 0,
  POSSUI_REGIME_ESPECIAL          NUMBER(1) DEFAULT 0,
  VALOR_FUNDERSUL                 NUMBER(15,2) DEFAULT 0,
  CODIGO_CONTA_CONTABIL           VARCHAR2(30),
  IND_MOV                         NUMBER(1),
  GERAREGISTROITEM                NUMBER(1) DEFAULT 1,
  SUB_OPERACAO_CATEGORIA          VARCHAR2(3),
  CONFERIDO                       NUMBER(1) DEFAULT 0,
  USUARIO_CONFERIDO               VARCHAR2(30),
  DATA_CONFERIDO                  DATE,
  CONSTRAINT PK_ITEM_NOTA PRIMARY KEY (ID_ITEM_NOTA),
  CONSTRAINT FK_ITEM_NOTA_NOTA FOREIGN KEY (ID_NOTA_FISCAL) REFERENCES OBRIX_NFE.NOTA_FISCAL (ID_NOTA_FISCAL)
);

CREATE INDEX OBRIX_NFE.IX_ITEM_NOTA_NOTA ON OBRIX_NFE.ITEM_NOTA (ID_NOTA_FISCAL);

-- The document items of a material (the EFD's 0220 reads the units each material was moved in).
CREATE INDEX OBRIX_NFE.IX_ITEM_NOTA_MATERIAL ON OBRIX_NFE.ITEM_NOTA (CODIGO_MATERIAL);

-- Returned documents: the document ID_NOTA_FISCAL_DEVOLUCAO returns the
-- document ID_NOTA_FISCAL_REFERENCIADA.
CREATE TABLE OBRIX_NFE.NOTA_FISCAL_DEVOLUCAO (
  ID_NOTA_FISCAL_DEVOLUCAO     NUMBER(12) NOT NULL,
  ID_NOTA_FISCAL_REFERENCIADA  NUMBER(12) NOT NULL,
  CONSTRAINT PK_NOTA_FISCAL_DEVOLUCAO PRIMARY KEY (ID_NOTA_FISCAL_DEVOLUCAO, ID_NOTA_FISCAL_REFERENCIADA),
  CONSTRAINT FK_NFD_DEVOLUCAO FOREIGN KEY (ID_NOTA_FISCAL_DEVOLUCAO) REFERENCES OBRIX_NFE.NOTA_FISCAL (ID_NOTA_FISCAL),
  CONSTRAINT FK_NFD_REFERENCIADA FOREIGN KEY (ID_NOTA_FISCAL_REFERENCIADA) REFERENCES OBRIX_NFE.NOTA_FISCAL (ID_NOTA_FISCAL)
);

-- Document adjustments generated by the assessment (TIPO_AJUSTE "PC": the
-- Portaria CAT 66 comparison); DECRICAO is the column's name in the ERP.
CREATE TABLE OBRIX_NFE.NOTA_FISCAL_AJUSTE (
  ID_NOTA_FISCAL_AJUSTE  NUMBER(12) NOT NULL,
  ID_NOTA_FISCAL         NUMBER(12) NOT NULL,
  ID_APURACAO_ICMS       NUMBER(12),
  ID_OBSERVACAO_LIVRO    NUMBER(12),
  TIPO_AJUSTE            VARCHAR2(2) NOT NULL,
  CFOP                   NUMBER(4),
  CST                    VARCHAR2(3),
  COD_AJUSTE             VARCHAR2(10),
  DECRICAO               VARCHAR2(250),
  BASE_CALCULO_ICMS      NUMBER(15,2) DEFAULT 0,
  ALIQUOTA_ICMS          NUMBER(7,4) DEFAULT 0,
  VALOR_ICMS             NUMBER(15,2) DEFAULT 0,
  OUTROS_VALORES         NUMBER(15,2) DEFAULT 0,
  CONSTRAINT PK_NOTA_FISCAL_AJUSTE PRIMARY KEY (ID_NOTA_FISCAL_AJUSTE)
);

CREATE INDEX OBRIX_NFE.IX_NFA_NOTA ON OBRIX_NFE.NOTA_FISCAL_AJUSTE (ID_NOTA_FISCAL);

CREATE SEQUENCE OBRIX_NFE.SQ_NOTA_FISCAL_AJUSTE START WITH 1 INCREMENT BY 1;

-- ----------------------------------------------------------------------------
-- EFD work tables (session-private)
-- ----------------------------------------------------------------------------

-- Registrations of the substitute taxpayer per destination state (EFD 0015).
CREATE GLOBAL TEMPORARY TABLE OBRIX_NFE.TEMP_INSCRICAO_ESTADUAL_0015 (
  UF_DEST                  VARCHAR2(2),
  INSCRICAO_ESTADUAL_DEST  VARCHAR2(20)
) ON COMMIT PRESERVE ROWS;

-- Participants of the file (EFD 0150).
CREATE GLOBAL TEMPORARY TABLE OBRIX_NFE.TEMP_INSCRICAO_ESTADUAL_0150 (
  INSCRICAO_ESTADUAL_DEST  VARCHAR2(20),
  ID_ENTIDADE_DEST         NUMBER(14),
  TIPO_DEST                VARCHAR2(1),
  NOME_DEST                VARCHAR2(100),
  CODIGO_PAIS_DEST         VARCHAR2(5),
  CNPJ_DEST                VARCHAR2(14),
  CPF_DEST                 VARCHAR2(11),
  CODIGO_MUNICIPIO_DEST    VARCHAR2(7),
  SUFRAMA_DEST             VARCHAR2(9),
  LOGRADOURO_DEST          VARCHAR2(60),
  NUMERO_DEST              VARCHAR2(10),
  BAIRRO_DEST              VARCHAR2(60),
  CODIGO_CLIENTE           VARCHAR2(20)
) ON COMMIT PRESERVE ROWS;
