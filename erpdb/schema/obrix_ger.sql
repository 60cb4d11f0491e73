-- ============================================================================
-- OBRIX_GER: management accounting. Cost objects (cost centres).
-- ============================================================================

CREATE TABLE OBRIX_GER.OBJETO_CUSTO (
  ID_OBJETO_CUSTO  NUMBER(10) NOT NULL,
  CODIGO_EMPRESA   NUMBER(6),
  CODIGO           VARCHAR2(60) NOT NULL,
  DESCRICAO        VARCHAR2(100) NOT NULL,
  ATIVO            NUMBER(1) DEFAULT 1,
  DATA_CADASTRO    DATE,
  CONSTRAINT PK_OBJETO_CUSTO PRIMARY KEY (ID_OBJETO_CUSTO)
);
