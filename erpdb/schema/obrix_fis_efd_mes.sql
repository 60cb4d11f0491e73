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
-- the collection passes read it instead of the view. Read whole or sorted by
-- item: no index.
CREATE GLOBAL TEMPORARY TABLE OBRIX_FIS.TEMP_EFD_DOCUMENTO_ITEM (
  TIPO_DOCUMENTO    NUMBER(1),
  CODIGO_EMPRESA    NUMBER(6),
  ID_NOTA_FISCAL    NUMBER(14),
  ID_ITEM_NOTA      NUMBER(14),
  ID_ENTIDADE       NUMBER(14),
  REGISTRO_EFD      VARCHAR2(4),
  MODELO            VARCHAR2(2),
  COD_SIT           VARCHAR2(2),
  DATA_EFD          DATE,
  CODIGO_MATERIAL   NUMBER(10),
  CODIGO_PRODUTO    VARCHAR2(60),
  DESCRICAO         VARCHAR2(250),
  UNIDADE_MEDIDA    VARCHAR2(6),
  NCM               VARCHAR2(8),
  GTIN              VARCHAR2(14),
  CFOP              NUMBER(4),
  GERAREGISTROITEM  NUMBER(1),
  OBSERVACOES       VARCHAR2(4000),
  ALIQUOTA_ICMS_ST  NUMBER(7,4),
  UF                VARCHAR2(2),
  TIPO_ENTIDADE     VARCHAR2(1),
  ORIGEM            VARCHAR2(2),
  EMITENTE          NUMBER(1),
  GERA_ITEM         NUMBER(1),
  QUANTIDADE        NUMBER(15,4)
) ON COMMIT PRESERVE ROWS;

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

-- The run's month of item lines, read once through the fiscal views
-- (OBRIX_FIS.V_NOTA_ENTRADA_ICMS, V_NOTA_SAIDA_ICMS): every item of the run's
-- documents (TEMP_EFD_NOTA) dated in the period (incoming by the later of entry
-- and issue date, outgoing by issue date) that C100 writes (register C100,
-- whatever its situation) or that the month's lines of block 0 take (not
-- cancelled, denied or unused, no outgoing NFC-e), with the document's header
-- and the item's values, numbered by the document's ORDEM. Session-private:
-- emptied and filled at the start of each run (efd/sql/018/mes_linhas_limpa,
-- mes_linhas) in the order of C100 (ORDEM, NUMERO_ITEM, ID_ITEM_NOTA); C100,
-- C170 and C190 read it in that order, and TEMP_EFD_DOCUMENTO_ITEM is filled
-- from it. No index.
CREATE GLOBAL TEMPORARY TABLE OBRIX_FIS.TEMP_EFD_MES_ITEM (
  ORDEM                          NUMBER(10) NOT NULL,
  ID_NOTA_FISCAL                 NUMBER(14) NOT NULL,
  ID_ITEM_NOTA                   NUMBER(14) NOT NULL,
  NUMERO_ITEM                    NUMBER(4),
  CODIGO_EMPRESA                 NUMBER(6),
  TIPO_DOCUMENTO                 NUMBER(1),
  EMITENTE                       NUMBER(1),
  ID_ENTIDADE                    NUMBER(10),
  TIPO_ENTIDADE                  VARCHAR2(1),
  UF                             VARCHAR2(2),
  MODELO                         VARCHAR2(2),
  COD_SIT                        VARCHAR2(2),
  REGISTRO_EFD                   VARCHAR2(4),
  SERIE                          VARCHAR2(3),
  DOCUMENTO                      VARCHAR2(20),
  CHAVE_ACESSO                   VARCHAR2(44),
  DATA_EMISSAO                   DATE,
  DATA_SAIDA_ENTRADA             DATE,
  FORMA_PAGAMENTO                NUMBER(1),
  MODALIDADE_FRETE               NUMBER(1),
  VALOR_TOTAL                    NUMBER(15,2),
  TOTAL_PRODUTOS                 NUMBER(15,2),
  OBSERVACOES                    VARCHAR2(4000),
  ORIGEM                         VARCHAR2(2),
  CODIGO_MATERIAL                NUMBER(10),
  CODIGO_PRODUTO                 VARCHAR2(60),
  DESCRICAO                      VARCHAR2(250),
  UNIDADE_MEDIDA                 VARCHAR2(6),
  NCM                            VARCHAR2(8),
  GTIN                           VARCHAR2(14),
  QUANTIDADE                     NUMBER(15,4),
  TOTAL_ITEM                     NUMBER(15,2),
  VALOR_DESCONTO                 NUMBER(15,2),
  VALOR_FRETE                    NUMBER(15,2),
  VALOR_OUTRAS_DESPESAS          NUMBER(15,2),
  VALOR_CONTABIL                 NUMBER(15,2),
  IND_MOV                        NUMBER(1),
  CFOP                           NUMBER(4),
  CST_ICMS                       VARCHAR2(3),
  BASE_CALCULO_ICMS              NUMBER(15,2),
  ALIQUOTA_ICMS                  NUMBER(7,4),
  VALOR_ICMS                     NUMBER(15,2),
  VALOR_REDUCAO_BASE_CALCULO     NUMBER(15,2),
  BASE_CALCULO_ICMS_ST           NUMBER(15,2),
  ALIQUOTA_ICMS_ST               NUMBER(7,4),
  VALOR_ICMS_ST                  NUMBER(15,2),
  CST_IPI                        VARCHAR2(2),
  BASE_CALCULO_IPI               NUMBER(15,2),
  ALIQUOTA_IPI                   NUMBER(7,4),
  VLR_IPI_ITEM                   NUMBER(15,2),
  CST_PIS                        VARCHAR2(2),
  BASE_CALCULO_PIS               NUMBER(15,2),
  ALIQUOTA_PIS                   NUMBER(7,4),
  VALOR_PIS                      NUMBER(15,2),
  CST_COFINS                     VARCHAR2(2),
  BASE_CALCULO_COFINS            NUMBER(15,2),
  ALIQUOTA_COFINS                NUMBER(7,4),
  VALOR_COFINS                   NUMBER(15,2),
  BASE_CALCULO_DESONERACAO_ICMS  NUMBER(15,2),
  ALIQUOTA_DESONERACAO_ICMS      NUMBER(7,4),
  VALOR_DESONERACAO_ICMS         NUMBER(15,2),
  POSSUI_REGIME_ESPECIAL         NUMBER(1),
  CODIGO_CONTA_CONTABIL          VARCHAR2(30),
  GERAREGISTROITEM               NUMBER(1)
) ON COMMIT PRESERVE ROWS;
