-- ============================================================================
-- What the EFD block K (reclassifications, third-party industrialisation,
-- reprocessing) reads beyond the base schema. A table written again here
-- carries only the columns this file adds (beside its key).
-- ============================================================================

-- DATA_ENCERRAMENTO: the day the transformation was closed (EFD K220 takes
-- closed transformations only).
CREATE TABLE OBRIX_PCP.TRANSFORMACAO_PRODUTO (
  ID_TRANSFORMACAO_PRODUTO  NUMBER(12) NOT NULL,
  DATA_ENCERRAMENTO         DATE,
  CONSTRAINT PK_TRANSFORMACAO_PRODUTO PRIMARY KEY (ID_TRANSFORMACAO_PRODUTO)
);

-- The lots of a product transformation, with the weight each lot took.
CREATE TABLE OBRIX_PCP.TRANSFORMACAO_PRODUTO_ITEM (
  ID_TRANSFORMACAO_PRODUTO_ITEM  NUMBER(12) NOT NULL,
  ID_TRANSFORMACAO_PRODUTO       NUMBER(12) NOT NULL,
  LOTE_ENTRADA                   NUMBER(10),
  PESO                           NUMBER(15,3),
  CONSTRAINT PK_TRANSFORMACAO_PRODUTO_ITEM PRIMARY KEY (ID_TRANSFORMACAO_PRODUTO_ITEM)
);

-- ID_ITEM_TABELA_PCP: the production-order item a manual stock entry belongs
-- to (the yield of a group counts the entries of manual orders).
CREATE TABLE OBRIX_MAT.CONTA_CORRENTE_ESTOQUE (
  ID_CONTA_CORRENTE_ESTOQUE  NUMBER(12) NOT NULL,
  ID_ITEM_TABELA_PCP         NUMBER(12),
  CONSTRAINT PK_CONTA_CORRENTE_ESTOQUE PRIMARY KEY (ID_CONTA_CORRENTE_ESTOQUE)
);
