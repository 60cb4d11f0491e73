-- ============================================================================
-- What the EFD inventory (block H) reads beyond the base schema. A table written
-- again here carries only the columns this file adds (beside its key).
-- ============================================================================

-- CUSTO_MERCADO: the market cost of a bought material, the inventory's unit
-- value when the material has no average cost.
CREATE TABLE OBRIX_MAT.MATERIAL (
  CODIGO_MATERIAL  NUMBER(10) NOT NULL,
  CUSTO_MERCADO    NUMBER(15,6),
  CONSTRAINT PK_MATERIAL PRIMARY KEY (CODIGO_MATERIAL)
);
