-- ============================================================================
-- What the EFD's CIAP records read beyond the base schema. A table written
-- again here carries only the columns this file adds (beside its key).
-- ============================================================================

-- SEQUENCIAL_ITEM_SAIDA: the outgoing document item through which a written-off
-- asset left the establishment (its sale, transfer or loss), as
-- SEQUENCIAL_ITEM_ENTRADA names the item through which it entered.
CREATE TABLE OBRIX_FIS.BEM (
  ID_BEM                 NUMBER(10) NOT NULL,
  SEQUENCIAL_ITEM_SAIDA  NUMBER(12),
  CONSTRAINT PK_BEM PRIMARY KEY (ID_BEM)
);
