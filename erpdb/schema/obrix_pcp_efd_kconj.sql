-- ============================================================================
-- What the EFD joint production (block K, K290 to K302) reads beyond the base
-- schema, and its work table. A table written again here carries only the
-- columns this file adds (beside its key).
-- ============================================================================

-- ID_ITEM_TABELA_PCP: the production-order item a manual stock entry was made
-- for (the yield of a product group counts it).
CREATE TABLE OBRIX_MAT.CONTA_CORRENTE_ESTOQUE (
  ID_CONTA_CORRENTE_ESTOQUE  NUMBER(12) NOT NULL,
  ID_ITEM_TABELA_PCP         NUMBER(12),
  CONSTRAINT PK_CONTA_CORRENTE_ESTOQUE PRIMARY KEY (ID_CONTA_CORRENTE_ESTOQUE)
);

-- The joint production of the run (session-private): one row per order and
-- product, with the document (COD_DOC_OP) and the key of the K290 line it is
-- written under (the document, and its dates when grouped per day or order).
-- QUANTIDADE is what was produced, SOBRA the leftovers of the same order and
-- product.
CREATE GLOBAL TEMPORARY TABLE OBRIX_PCP.TEMP_EFD_PRODUCAO_CONJUNTA (
  CHAVE_K290          VARCHAR2(80),
  COD_DOC_OP          VARCHAR2(30),
  ID_TABELA_PCP       NUMBER(12),
  SEQUENCIAL_PRODUTO  NUMBER(10),
  COD_ITEM            VARCHAR2(60),
  INICIO              DATE,
  FIM                 DATE,
  QUANTIDADE          NUMBER(18,6),
  SOBRA               NUMBER(18,6)
) ON COMMIT PRESERVE ROWS;
