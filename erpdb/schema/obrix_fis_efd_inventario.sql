-- ============================================================================
-- What the EFD inventory editor reads beyond the base schema. A table written
-- again here carries only the columns this file adds (beside its key).
-- ============================================================================

-- ATIVA: an account that may still be chosen (the inventory's account lookup
-- lists only active ones).
CREATE TABLE OBRIX_FIS.CONTA_CONTABIL (
  CODIGO_CONTA_CONTABIL  NUMBER(10) NOT NULL,
  ATIVA                  NUMBER(1) DEFAULT 1,
  CONSTRAINT PK_CONTA_CONTABIL PRIMARY KEY (CODIGO_CONTA_CONTABIL)
);
