-- ============================================================================
-- The work table of the EFD joint production (block K, K290 to K302); its rows
-- come from the block K row sources (obrix_pcp_efd_k.sql).
-- ============================================================================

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
