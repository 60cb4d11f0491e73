-- ============================================================================
-- The EFD run's month: the document item lines its month-wide statements read,
-- gathered once per run.
-- ============================================================================

-- The rows of OBRIX_FIS.V_EFD_DOCUMENTO_ITEM of the run's companies (key list
-- of the companies) and period, as the view gives them, with the item's
-- QUANTIDADE (the item lines C170 write only a quantity above zero at three
-- decimals). Session-private: emptied and filled by one statement at the start
-- of each run (efd/sql/018/mes_limpa, mes_itens), before the collection passes;
-- block 0 (0190, 0200, 0220, 0400, 0450, 0460, the participants of 0150) and
-- the collection passes read it instead of the view. The first generation
-- (efd/sql/004/mes_itens) fills it with the item lines its C170 writes
-- (OBRIX_FIS.V_EFD_ITEM_C170_PRIMEIRA, REGISTRO_EFD "C170"), which its 0190,
-- 0200, 0220 and 0400 read. Read whole or sorted by item: no index. Its numbers
-- are the view's own, copied as they are stored, so they are declared without a
-- precision (INTEGER the keys and codes, NUMBER the rate and the quantity): a
-- month's copy is not checked and rounded again column by column.
CREATE GLOBAL TEMPORARY TABLE OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM (
  TIPO_DOCUMENTO    INTEGER,
  CODIGO_EMPRESA    INTEGER,
  ID_NOTA_FISCAL    INTEGER,
  ID_ITEM_NOTA      INTEGER,
  ID_ENTIDADE       INTEGER,
  REGISTRO_EFD      VARCHAR2(4),
  MODELO            VARCHAR2(2),
  COD_SIT           VARCHAR2(2),
  DATA_EFD          DATE,
  CODIGO_MATERIAL   INTEGER,
  CODIGO_PRODUTO    VARCHAR2(60),
  DESCRICAO         VARCHAR2(250),
  UNIDADE_MEDIDA    VARCHAR2(6),
  NCM               VARCHAR2(8),
  GTIN              VARCHAR2(14),
  CFOP              INTEGER,
  GERAREGISTROITEM  INTEGER,
  OBSERVACOES       VARCHAR2(4000),
  ALIQUOTA_ICMS_ST  NUMBER,
  UF                VARCHAR2(2),
  TIPO_ENTIDADE     VARCHAR2(1),
  ORIGEM            VARCHAR2(2),
  EMITENTE          INTEGER,
  GERA_ITEM         INTEGER,
  QUANTIDADE        NUMBER
) ON COMMIT PRESERVE ROWS;

-- The item lines of the run's month whose items and units block 0 lists
-- (efd/sql/018: 0190, 0200, 0220 and the units 0220 cannot convert): the
-- document items that generate item records (GERA_ITEM) of the records with
-- item lines (C100, C400, C500, D100 and D500), but for the incoming documents
-- of D100. 0190 and 0200 take of them the lines with a quantity above zero at
-- three decimals, those C170 writes.
CREATE OR REPLACE VIEW OBRIX_FIS.V_EFD_MES_ITEM_LINHA AS
SELECT D.*
  FROM OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM D
 WHERE D.REGISTRO_EFD IN ('C100', 'C400', 'C500', 'D100', 'D500')
   AND NOT (D.TIPO_DOCUMENTO = 0 AND D.REGISTRO_EFD = 'D100')
   AND D.GERA_ITEM = 1;

-- The run's documents in the order of C100: every document of the run's
-- companies issued or entered in the period (the children of C100 read for the
-- whole month keep their own conditions), numbered by ORDEM in the order of the
-- generation's C100. Session-private: emptied and filled at the start of each
-- run (efd/sql/018/mes_notas_limpa, mes_notas; efd/sql/004/mes_notas), after
-- the companies' key, in the documents' own order (ID_NOTA_FISCAL), so that a
-- statement reading it whole reaches NOTA_FISCAL's rows in the order they are
-- stored. The records read in step with C100 start from it and sort by ORDEM:
-- none reads the period's two date indexes again (an OR over two indexes keeps
-- every document it has read in memory until its cursor closes). No index.
-- REGISTRO_EFD is the document's record group: a register of few documents
-- (C400, C500, C800, D100, D500) names its own among the run's from here and
-- reads only those of NOTA_FISCAL.
CREATE GLOBAL TEMPORARY TABLE OBRIX_FIS.TEMP_EFD_NOTA (
  ORDEM             NUMBER(10) NOT NULL,
  ID_NOTA_FISCAL    NUMBER(14) NOT NULL,
  TIPO_DOCUMENTO    NUMBER(1),
  DATA_EMISSAO      DATE,
  REGISTRO_EFD      VARCHAR2(4)
) ON COMMIT PRESERVE ROWS;
