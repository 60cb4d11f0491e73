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
