-- ============================================================================
-- What the state declarations (DIME, DMA, DIEF, PGVAT) read beyond the base
-- schema: the fiscal-year configurations with the accountant, the livestock
-- parameters, the branch flags, the company's activity and tax-office codes,
-- the DIEF expense and stock account lines, the DIEF other obligations and
-- the Anexo III lines. Tables already declared elsewhere list only the columns
-- this file adds (beside their key).
-- ============================================================================

-- Fiscal-year configuration of a company: its span and the accountant of the
-- declarations, with the accountant's office.
CREATE TABLE OBRIX_FIS.CONFIGURACAO_EXERCICIO (
  ID_CONFIGURACAO_EXERCICIO   NUMBER(10) NOT NULL,
  CODIGO_EMPRESA              NUMBER(6) NOT NULL,
  DATA_INICIO                 DATE NOT NULL,
  DATA_FINAL                  DATE NOT NULL,
  CONTADOR_NOME               VARCHAR2(100),
  CONTADOR_CPF                VARCHAR2(20),
  CONTADOR_CRC                VARCHAR2(20),
  CONTADOR_EMAIL              VARCHAR2(100),
  CONTADOR_FONE               VARCHAR2(20),
  CONTADOR_UF                 VARCHAR2(2),
  CEP_ESCRITORIO_CONTABIL     VARCHAR2(9),
  END_ESCRITORIO_CONTABIL     VARCHAR2(100),
  NUM_ESCRITORIO_CONTABIL     VARCHAR2(10),
  BAIRRO_ESCRITORIO_CONTABIL  VARCHAR2(60),
  FONE_ESCRITORIO_CONTABIL    VARCHAR2(20),
  CNPJ_ESCRITORIO_CONTABIL    VARCHAR2(20),
  CONSTRAINT PK_CONFIGURACAO_EXERCICIO PRIMARY KEY (ID_CONFIGURACAO_EXERCICIO)
);

-- Livestock parameters of a company. IMPRIME_IMPOSTO_LIVROS: 0 keeps the tax of
-- the producers' notes (origin "FE") out of the books.
CREATE TABLE OBRIX_PEC.PARAMETROS (
  CODIGO_EMPRESA          NUMBER(6) NOT NULL,
  IMPRIME_IMPOSTO_LIVROS  NUMBER(1) DEFAULT 1,
  CONSTRAINT PK_PEC_PARAMETROS PRIMARY KEY (CODIGO_EMPRESA)
);

-- Branch number of the accounts, active flag and affiliation (COLIGADA 1: an
-- affiliated company, not a branch of the head office).
CREATE TABLE OBRIX_FIS.FILIAL (
  ID_FILIAL      NUMBER(6) NOT NULL,
  CODIGO_FILIAL  NUMBER(6),
  ATIVO          NUMBER(1) DEFAULT 1,
  COLIGADA       NUMBER(1) DEFAULT 0
);

-- The company's economic activity (CNAE-Fiscal, seven digits) and the state
-- tax office it answers to (the DMA's "inspetoria").
CREATE TABLE OBRIX_FIS.EMPRESA (
  CODIGO_EMPRESA     NUMBER(6) NOT NULL,
  CNAE_FISCAL        VARCHAR2(7),
  CODIGO_INSPETORIA  VARCHAR2(3)
);

-- The rural property an outgoing note names (producer's sales).
CREATE TABLE OBRIX_MAT.NOTA_SAIDA (
  SEQUENCIAL_NOTA_SAIDA  NUMBER(12) NOT NULL,
  ID_PROPRIEDADE_RURAL   NUMBER(10)
);

-- Whether a natural-person or tax-substitution operation is declared in the
-- DIEF Anexo II ("1" to "4"), per CFOP.
CREATE TABLE OBRIX_MAT.NATUREZA_OPERACAO (
  CFOP              NUMBER(4) NOT NULL,
  OPERACAO_ST_DIEF  VARCHAR2(1)
);

-- DIEF expense and stock codes mapped to accounts of the chart.
CREATE TABLE OBRIX_FIS.PARAMETROS_DESPESAS_DIEF (
  ID_PARAMETROS_DESPESAS_DIEF  NUMBER(10) NOT NULL,
  CODIGO_EMPRESA               NUMBER(6),
  CODIGO_DESPESA_DIEF          NUMBER(3) NOT NULL,
  CONSTRAINT PK_PARAMETROS_DESPESAS_DIEF PRIMARY KEY (ID_PARAMETROS_DESPESAS_DIEF)
);

CREATE TABLE OBRIX_FIS.DESPESAS_CONTAS_DIEF (
  ID_DESPESAS_CONTAS_DIEF      NUMBER(10) NOT NULL,
  ID_PARAMETROS_DESPESAS_DIEF  NUMBER(10) NOT NULL,
  CODIGO_CONTA_CONTABIL        NUMBER(10) NOT NULL,
  CONSTRAINT PK_DESPESAS_CONTAS_DIEF PRIMARY KEY (ID_DESPESAS_CONTAS_DIEF)
);

CREATE TABLE OBRIX_FIS.PARAMETROS_ESTOQUE_DIEF (
  ID_PARAMETROS_ESTOQUE_DIEF  NUMBER(10) NOT NULL,
  CODIGO_EMPRESA              NUMBER(6),
  CODIGO_ESTOQUE_DIEF         NUMBER(3) NOT NULL,
  CONSTRAINT PK_PARAMETROS_ESTOQUE_DIEF PRIMARY KEY (ID_PARAMETROS_ESTOQUE_DIEF)
);

CREATE TABLE OBRIX_FIS.ESTOQUE_CONTAS_DIEF (
  ID_ESTOQUE_CONTAS_DIEF      NUMBER(10) NOT NULL,
  ID_PARAMETROS_ESTOQUE_DIEF  NUMBER(10) NOT NULL,
  CODIGO_CONTA_CONTABIL       NUMBER(10) NOT NULL,
  CONSTRAINT PK_ESTOQUE_CONTAS_DIEF PRIMARY KEY (ID_ESTOQUE_CONTAS_DIEF)
);

-- Kind of balance of an account ("D" debit, "C" credit, "A" asset).
CREATE TABLE OBRIX_FIS.CONTA_CONTABIL (
  CODIGO_CONTA_CONTABIL  NUMBER(10) NOT NULL,
  TIPO_CLASSIFICACAO     VARCHAR2(1)
);

-- Revenue codes of the taxes due declared in the DIEF Anexo III.
CREATE TABLE OBRIX_FIS.DIEF_OUTRAS_OBRIGACOES (
  ID_DIEF_OUTRAS_OBRIGACOES  NUMBER(10) NOT NULL,
  CODIGO                     NUMBER(4) NOT NULL,
  DESCRICAO                  VARCHAR2(200) NOT NULL,
  CONSTRAINT PK_DIEF_OUTRAS_OBRIGACOES PRIMARY KEY (ID_DIEF_OUTRAS_OBRIGACOES)
);

-- Anexo III lines of an assessment: taxes due in the reference month.
CREATE TABLE OBRIX_FIS.DIEF_ANEXO_III (
  ID_DIEF_ANEXO_III          NUMBER(12) NOT NULL,
  ID_APURACAO_ICMS           NUMBER(12) NOT NULL,
  ID_DIEF_OUTRAS_OBRIGACOES  NUMBER(10) NOT NULL,
  VALOR                      NUMBER(15,2) NOT NULL,
  RESSARCIMENTO              NUMBER(15,2) DEFAULT 0,
  VALOR_TOTAL                NUMBER(15,2),
  CONSTRAINT PK_DIEF_ANEXO_III PRIMARY KEY (ID_DIEF_ANEXO_III)
);

CREATE SEQUENCE OBRIX_FIS.SQ_DIEF_ANEXO_III START WITH 1 INCREMENT BY 1;

-- Participants of the PGVAT record 0150: the state, postal code and phone.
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
  CODIGO_CLIENTE           VARCHAR2(20),
  UF_DEST                  VARCHAR2(2),
  CEP                      VARCHAR2(9),
  FONE                     VARCHAR2(20)
) ON COMMIT PRESERVE ROWS;
