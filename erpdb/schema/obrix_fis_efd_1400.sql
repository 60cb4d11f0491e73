-- ============================================================================
-- What EFD block 1 (municipal value added 1400, bank receipts of 1601) reads
-- beyond the base schema. A table written again here carries only the columns
-- this file adds (beside its key); a session-private table carries all of them.
-- ============================================================================

-- DESCRICAO_IPM: the description of the state's municipal-participation item
-- code (CODIGO_IPM), with which block 0 lists the code as an item (0200).
CREATE TABLE OBRIX_FIS.PARAMETRO_DIPAM (
  ID_PARAMETRO_DIPAM  NUMBER(10) NOT NULL,
  DESCRICAO_IPM       VARCHAR2(250),
  CONSTRAINT PK_PARAMETRO_DIPAM PRIMARY KEY (ID_PARAMETRO_DIPAM)
);

-- The municipal-participation item codes of register 1400 that block 0 lists
-- as items (0200), with the description and unit they are listed with
-- (session-private, filled by the run's collection pass).
CREATE GLOBAL TEMPORARY TABLE OBRIX_FIS.TEMP_EFD_ITEM_1400 (
  COD_ITEM   VARCHAR2(60),
  DESCRICAO  VARCHAR2(250),
  UNIDADE    VARCHAR2(6)
) ON COMMIT PRESERVE ROWS;

-- Participants of the file (EFD 0150; PGVAT 0150 with state, postal code and
-- phone). COD_PART_DEST: the participant code of a participant that is no
-- entity (a bank agency, by its CNPJ's fourteen digits); an entity's code is
-- ID_ENTIDADE_DEST.
CREATE GLOBAL TEMPORARY TABLE OBRIX_NFE.TEMP_INSCRICAO_ESTADUAL_0150 (
  INSCRICAO_ESTADUAL_DEST  VARCHAR2(20),
  ID_ENTIDADE_DEST         NUMBER(14),
  TIPO_DEST                VARCHAR2(1),
  NOME_DEST                VARCHAR2(100),
  CODIGO_PAIS_DEST         VARCHAR2(5),
  CNPJ_DEST                VARCHAR2(14),
  CPF_DEST                 VARCHAR2(11),
  CODIGO_MUNICIPIO_DEST    VARCHAR2(7),
  SUFRAMA_DEST             VARCHAR2(9),
  LOGRADOURO_DEST          VARCHAR2(60),
  NUMERO_DEST              VARCHAR2(10),
  BAIRRO_DEST              VARCHAR2(60),
  CODIGO_CLIENTE           VARCHAR2(20),
  UF_DEST                  VARCHAR2(2),
  CEP                      VARCHAR2(9),
  FONE                     VARCHAR2(20),
  COD_PART_DEST            VARCHAR2(60)
) ON COMMIT PRESERVE ROWS;
