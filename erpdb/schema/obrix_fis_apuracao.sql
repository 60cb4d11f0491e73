-- ============================================================================
-- Columns the ICMS/IPI assessment reads in tables of the other schemas. Each
-- table is written again with only the columns this file adds (beside its key);
-- applying the file adds the missing columns to the existing table.
-- ============================================================================

-- ----------------------------------------------------------------------------
-- Installation configuration
-- ----------------------------------------------------------------------------

-- PERMITE_ALT_PERIODO_APURACAO: 1 lets the user type the end date of an
-- assessment period; 0 or Null keeps it on the last day of the start month.
CREATE TABLE OBRIX.CONFIG_OBRIX (
  ID_CONFIG                     NUMBER(1) DEFAULT 1 NOT NULL,
  PERMITE_ALT_PERIODO_APURACAO  NUMBER(1),
  CONSTRAINT PK_CONFIG_OBRIX PRIMARY KEY (ID_CONFIG)
);

-- ----------------------------------------------------------------------------
-- Parameters of the state funds the calculation reads
-- ----------------------------------------------------------------------------

-- ID_HISTORICO_FUNDERSUL: history of the FUNDERSUL line of the calculation.
-- CODIGO_AJUSTE_FUNDERSUL: the state's document adjustment code (table 5.3) of the FUNDERSUL of
-- the establishment's sales, written in C197.
CREATE TABLE OBRIX_FIS.PARAMETRO_LIVROS (
  ID_PARAMETRO_LIVRO      NUMBER(10) NOT NULL,
  ID_HISTORICO_FUNDERSUL  NUMBER(10),
  CODIGO_AJUSTE_FUNDERSUL VARCHAR2(10),
  CONSTRAINT PK_PARAMETRO_LIVROS PRIMARY KEY (ID_PARAMETRO_LIVRO)
);

-- ALIQUOTA_FUNDEINFRA: percent of the accounting value of the operations the
-- FUNDEINFRA contribution takes (1,65 when Null).
CREATE TABLE OBRIX_VEN.PARAMETROS (
  CODIGO_EMPRESA       NUMBER(6) NOT NULL,
  ALIQUOTA_FUNDEINFRA  NUMBER(7,4),
  CONSTRAINT PK_PARAMETROS PRIMARY KEY (CODIGO_EMPRESA)
);
