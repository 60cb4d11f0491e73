-- ============================================================================
-- OBRIX_PDV: voided NFC-e numbers (the EFD writes them as C100 lines of
-- situation "05").
-- ============================================================================

CREATE TABLE OBRIX_PDV.INUTILIZACAO_NFCE (
  ID_INUTILIZACAO_NFCE  NUMBER(10) NOT NULL,
  CODIGO_EMPRESA        NUMBER(6) NOT NULL,
  SERIE                 VARCHAR2(3),
  NUMERO_INICIAL        NUMBER(12),
  NUMERO_FINAL          NUMBER(12),
  DATA                  DATE,
  PROTOCOLO             VARCHAR2(20),
  CONSTRAINT PK_INUTILIZACAO_NFCE PRIMARY KEY (ID_INUTILIZACAO_NFCE)
);
