-- ============================================================================
-- OBRIX: the system layer of the ERP database.
-- Configuration, audit log, session hand-over, key lists, field-change history,
-- user rights and the schema version of this database.
-- One object per statement; statements end with ";" at the end of a line.
-- ============================================================================

-- ----------------------------------------------------------------------------
-- Schema version
-- ----------------------------------------------------------------------------

-- One row: the version of the schema files this database was built or last
-- upgraded with, and a digest of their text. A program refuses a database newer
-- than itself and applies its files again when the digest differs.
CREATE TABLE OBRIX.VERSAO_SCHEMA (
  ID_VERSAO           NUMBER(1) NOT NULL,
  VERSAO              NUMBER(6) NOT NULL,
  DATA_ATUALIZACAO    DATE,
  PROGRAMA            VARCHAR2(100),
  HASH_ARQUIVOS       VARCHAR2(16),
  CONSTRAINT PK_VERSAO_SCHEMA PRIMARY KEY (ID_VERSAO)
);

-- ----------------------------------------------------------------------------
-- Configuration
-- ----------------------------------------------------------------------------

-- The one-row configuration table; every setting is a column read by name.
CREATE TABLE OBRIX.CONFIG_OBRIX (
  ID_CONFIG                    NUMBER(1) DEFAULT 1 NOT NULL,
  ATIVA_LOG_AUDITORIA          NUMBER(1),
  VALIDAR_INSCRICAO_ESTADUAL   NUMBER(1),
  INICIO_VIGENCIA_CODIGO_CEST  DATE,
  NOME_SISTEMA                 VARCHAR2(60),
  CONSTRAINT PK_CONFIG_OBRIX PRIMARY KEY (ID_CONFIG)
);

-- ----------------------------------------------------------------------------
-- Audit log and field-change history
-- ----------------------------------------------------------------------------

CREATE TABLE OBRIX.LOG_OBRIX (
  USUARIO     VARCHAR2(30),
  DATA        DATE,
  FORM        VARCHAR2(100),
  ACTION      VARCHAR2(100),
  OBSERVACAO  VARCHAR2(4000)
);

CREATE INDEX OBRIX.IX_LOG_OBRIX_DATA ON OBRIX.LOG_OBRIX (DATA);

-- History of changed fields of the registers (product and material
-- descriptions for EFD register 0205).
CREATE TABLE OBRIX.PARAMETRO_LOG (
  ID_PARAMETRO_LOG  NUMBER(12) NOT NULL,
  TABELA            VARCHAR2(61) NOT NULL,
  CAMPO             VARCHAR2(30) NOT NULL,
  CHAVE             VARCHAR2(100) NOT NULL,
  VALOR_ANTERIOR    VARCHAR2(4000),
  VALOR_NOVO        VARCHAR2(4000),
  DATA              DATE NOT NULL,
  USUARIO           VARCHAR2(30),
  CONSTRAINT PK_PARAMETRO_LOG PRIMARY KEY (ID_PARAMETRO_LOG)
);

CREATE INDEX OBRIX.IX_PARAMETRO_LOG_CHAVE ON OBRIX.PARAMETRO_LOG (TABELA, CHAVE, DATA);

CREATE SEQUENCE OBRIX.SQ_PARAMETRO_LOG START WITH 1 INCREMENT BY 1;

-- ----------------------------------------------------------------------------
-- Session hand-over
-- ----------------------------------------------------------------------------

-- Written by the host before it loads a plug-in: the connection parameters
-- ("*BDE*" + key) and the session settings, ordered by N_VALUE. Session-private: each
-- session hands over to its own plug-ins, and no other session sees or clears its rows.
CREATE GLOBAL TEMPORARY TABLE OBRIX.OBRIX_SESSION (
  NAME     VARCHAR2(100) NOT NULL,
  N_VALUE  NUMBER,
  C_VALUE  VARCHAR2(2000)
) ON COMMIT PRESERVE ROWS;

-- ----------------------------------------------------------------------------
-- Key lists (session-private)
-- ----------------------------------------------------------------------------

-- Lists of keys chosen in a window, read by SQL as IN sub-selects.
CREATE GLOBAL TEMPORARY TABLE OBRIX.CLAUSULA_IN (
  CHAVE     NUMBER(10) NOT NULL,
  NUMERO    NUMBER,
  DATA      DATE,
  CARACTER  VARCHAR2(4000)
) ON COMMIT PRESERVE ROWS;

-- ----------------------------------------------------------------------------
-- Users, rights and company permissions (read by OBRIX.PKG_OBRIX and
-- OBRIX.PERMISSAO_EMPRESA)
-- ----------------------------------------------------------------------------

-- Rights denied to a user, per routine (window class name) or for every
-- routine (ROTINA = '*'). A flag 1 forbids.
CREATE TABLE OBRIX.DIREITO_USUARIO (
  USUARIO    VARCHAR2(30) NOT NULL,
  ROTINA     VARCHAR2(100) DEFAULT '*' NOT NULL,
  NO_INSERT  NUMBER(1) DEFAULT 0 NOT NULL,
  NO_UPDATE  NUMBER(1) DEFAULT 0 NOT NULL,
  NO_DELETE  NUMBER(1) DEFAULT 0 NOT NULL,
  CONSTRAINT PK_DIREITO_USUARIO PRIMARY KEY (USUARIO, ROTINA)
);

-- Companies a user may work with. A user without any row may work with
-- every company; a user with rows only with those marked PERMITIDO = 1.
CREATE TABLE OBRIX.USUARIO_EMPRESA (
  USUARIO         VARCHAR2(30) NOT NULL,
  CODIGO_EMPRESA  NUMBER(6) NOT NULL,
  PERMITIDO       NUMBER(1) DEFAULT 1 NOT NULL,
  CONSTRAINT PK_USUARIO_EMPRESA PRIMARY KEY (USUARIO, CODIGO_EMPRESA)
);
