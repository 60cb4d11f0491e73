-- ============================================================================
-- What the state declarations (GIA, Sintegra) read beyond the base schema:
-- columns of the company, the partner and the state, the
-- GIA stock classes of the material families, and one view
-- of the period's fiscal documents of both directions with the partner's
-- codes. A table written again here carries only the columns this file adds
-- (beside its key); applying the file adds them to the existing table.
-- ============================================================================

-- ----------------------------------------------------------------------------
-- Company, partner and state
-- ----------------------------------------------------------------------------

-- VERSAO_FRONT_END: the GIA program version the company declares with
-- ("0210"-style digits); TIPO_CONTRIBUINTE,
-- ESCRITA_CONTABIL_REGULAR, DATA_JUCEMAT, DATA_SEFAZ: the Mato Grosso GIA's
-- taxpayer data; DIRETOR: the contact person of the Sintegra file.
CREATE TABLE OBRIX_FIS.EMPRESA (
  CODIGO_EMPRESA            NUMBER(6) NOT NULL,
  VERSAO_FRONT_END          VARCHAR2(10),
  TIPO_CONTRIBUINTE         VARCHAR2(2),
  ESCRITA_CONTABIL_REGULAR  VARCHAR2(1),
  DATA_JUCEMAT              DATE,
  DATA_SEFAZ                DATE,
  DIRETOR                   VARCHAR2(60),
  CONSTRAINT PK_EMPRESA PRIMARY KEY (CODIGO_EMPRESA)
);

-- CODIGO_DOMICILIO_TRIBUTARIO: the free-trade-zone municipality of the
-- partner (GIA record 18).
CREATE TABLE OBRIX_VEN.ENTIDADE (
  ID_ENTIDADE                  NUMBER(10) NOT NULL,
  CODIGO_DOMICILIO_TRIBUTARIO  NUMBER(5),
  CONSTRAINT PK_ENTIDADE PRIMARY KEY (ID_ENTIDADE)
);

-- CODIGO_REGIAO_UF: the state's region ("DE" for the states whose freight
-- the Mato Grosso GIA reports in its Anexo I).
CREATE TABLE OBRIX_MAT.ESTADO (
  UF                VARCHAR2(2) NOT NULL,
  CODIGO_REGIAO_UF  VARCHAR2(2),
  CONSTRAINT PK_ESTADO PRIMARY KEY (UF)
);

-- NUMERO_CTRC: the number of the transport document (species "CTR") the freight
-- row belongs to when it has no freight note; DATA_EMISSAO: the freight's issue.
CREATE TABLE OBRIX_PEC.FRETE_CTRC (
  ID_FRETE_CTRC  NUMBER(12) NOT NULL,
  NUMERO_CTRC    VARCHAR2(20),
  DATA_EMISSAO   DATE,
  CONSTRAINT PK_FRETE_CTRC PRIMARY KEY (ID_FRETE_CTRC)
);

-- ----------------------------------------------------------------------------
-- GIA stock classes (the accounting years with their accountant are in
-- obrix_fis_declaracoes.sql)
-- ----------------------------------------------------------------------------

-- The GIA stock class of a material family: "PR" raw material, "ME" goods,
-- "PA" finished products, "PE" work in progress, "MC" consumption
-- material, "BA" fixed assets. CODIGO_EMPRESA empty: every company.
CREATE TABLE OBRIX_FIS.CLASSIFICACAO_MATERIAL_GIA (
  ID_CLASSIFICACAO_MATERIAL_GIA  NUMBER(10) NOT NULL,
  CODIGO_FAMILIA                 NUMBER(6) NOT NULL,
  CODIGO_EMPRESA                 NUMBER(6),
  TIPO                           VARCHAR2(2) NOT NULL,
  CONSTRAINT PK_CLASSIFICACAO_MATERIAL_GIA PRIMARY KEY (ID_CLASSIFICACAO_MATERIAL_GIA)
);

-- ----------------------------------------------------------------------------
-- The fiscal documents of both directions
-- ----------------------------------------------------------------------------

-- One row per document item of the fiscal views, with DIRECAO "E" (incoming,
-- dated by the day it enters the books, OBRIX_FIS.DATA_ENTRADA_FISCAL) or "S"
-- (outgoing, dated by DATA_EMISSAO) in
-- DATA_DOCUMENTO; CFOP_CHAVE is the CFOP's integer part; EMITENTE 0 own issue, 1 the
-- partner's. The partner's
-- CPF/CNPJ, registration, free-trade-zone municipality, its city's name and
-- GIA municipality code, and its state's GIA code come along; so do the item's
-- insurance and the record-51 flags of the document's category (entry or order
-- category): REGISTRO_51 (1 without a category) and INCIDE_IPI (empty when the
-- category does not say).
CREATE OR REPLACE VIEW OBRIX_FIS.V_DOCUMENTO_DECLARACAO AS
SELECT 'E' DIRECAO, OBRIX_FIS.DATA_ENTRADA_FISCAL(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) DATA_DOCUMENTO, V.ID_NOTA_FISCAL, V.SEQUENCIAL_NOTA, V.EMITENTE,
       V.MODALIDADE_FRETE, V.NUMERO_ITEM, V.ID_ITEM_NOTA, V.SEQUENCIAL_CATEGORIA_ENTRADA,
       V.CODIGO_EMPRESA, V.ID_ENTIDADE, V.TIPO_ENTIDADE, V.ESPECIE, V.MODELO, V.SERIE, V.DOCUMENTO,
       V.DATA_EMISSAO, V.DATA_SAIDA_ENTRADA, V.SITUACAO_NFE, V.UF, V.UF_EMPRESA, V.ORIGEM, V.VALOR_TOTAL,
       V.CODIGO_MATERIAL, V.CODIGO_PRODUTO, V.DESCRICAO, V.UNIDADE_MEDIDA, V.NCM, V.QUANTIDADE,
       V.VALOR_UNITARIO, V.TOTAL_ITEM, V.VALOR_DESCONTO, V.VALOR_FRETE, V.VALOR_OUTRAS_DESPESAS,
       V.CFOP, TRUNC(V.CFOP) CFOP_CHAVE, V.CST_ICMS, V.ISENTA_VALOR_CONTABIL, V.VALOR_CONTABIL,
       V.BASE_CALCULO_ICMS, V.ALIQUOTA_ICMS, V.VALOR_ICMS, V.VALOR_ICMS_ISENTAS, V.VALOR_ICMS_OUTRAS,
       V.VALOR_ICMS_OUTRAS_GIA, V.BASE_CALCULO_ICMS_ST, V.VALOR_ICMS_ST, V.VALOR_ICMS_ST_SUBSTITUIDO,
       V.BASE_CALCULO_IPI, V.ALIQUOTA_IPI, V.VLR_IPI_ITEM, V.VALOR_IPI_OUTRAS, V.VALOR_IPI_OUTRAS_GIA,
       V.BASE_DIFERENCIAL_ALIQUOTA, V.DIFERENCIAL_ALIQUOTA_ICMS, V.VALOR_ICMS_DIFERENCIAL,
       EN.CPF_CNPJ, EN.INSCRICAO_ESTADUAL RG_INSCRICAO, EN.CODIGO_DOMICILIO_TRIBUTARIO,
       C.NOME NOME_MUNICIPIO, C.CODIGO_GIA, ES.CODIGO_UF_GIA,
       V.VALOR_REDUCAO_BASE_CALCULO, V.VALOR_SEGURO, NVL(CE.REGISTRO_51, 1) REGISTRO_51, CE.INCIDE_IPI
  FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V
  LEFT JOIN OBRIX_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = V.ID_ENTIDADE
  LEFT JOIN OBRIX_FIN.CIDADE C ON C.ID_CIDADE = EN.ID_CIDADE
  LEFT JOIN OBRIX_MAT.ESTADO ES ON ES.UF = V.UF
  LEFT JOIN OBRIX_MAT.CATEGORIA_NOTA_ENTRADA CE ON CE.SEQUENCIAL_CATEGORIA_ENTRADA = V.SEQUENCIAL_CATEGORIA_ENTRADA
UNION ALL
SELECT 'S' DIRECAO, V.DATA_EMISSAO DATA_DOCUMENTO, V.ID_NOTA_FISCAL, V.SEQUENCIAL_NOTA, V.EMITENTE,
       V.MODALIDADE_FRETE, V.NUMERO_ITEM, V.ID_ITEM_NOTA, NULL,
       V.CODIGO_EMPRESA, V.ID_ENTIDADE, V.TIPO_ENTIDADE, V.ESPECIE, V.MODELO, V.SERIE, V.DOCUMENTO,
       V.DATA_EMISSAO, V.DATA_SAIDA_ENTRADA, V.SITUACAO_NFE, V.UF, V.UF_EMPRESA, V.ORIGEM, V.VALOR_TOTAL,
       V.CODIGO_MATERIAL, V.CODIGO_PRODUTO, V.DESCRICAO, V.UNIDADE_MEDIDA, V.NCM, V.QUANTIDADE,
       V.VALOR_UNITARIO, V.TOTAL_ITEM, V.VALOR_DESCONTO, V.VALOR_FRETE, V.VALOR_OUTRAS_DESPESAS,
       V.CFOP, TRUNC(V.CFOP) CFOP_CHAVE, V.CST_ICMS, V.ISENTA_VALOR_CONTABIL, V.VALOR_CONTABIL,
       V.BASE_CALCULO_ICMS, V.ALIQUOTA_ICMS, V.VALOR_ICMS, V.VALOR_ICMS_ISENTAS, V.VALOR_ICMS_OUTRAS,
       V.VALOR_ICMS_OUTRAS, V.BASE_CALCULO_ICMS_ST, V.VALOR_ICMS_ST, V.VALOR_ICMS_ST_SUBSTITUIDO,
       V.BASE_CALCULO_IPI, V.ALIQUOTA_IPI, V.VLR_IPI_ITEM, V.VALOR_IPI_OUTRAS, V.VALOR_IPI_OUTRAS,
       V.BASE_DIFERENCIAL_ALIQUOTA, V.DIFERENCIAL_ALIQUOTA_ICMS, V.VALOR_ICMS_DIFERENCIAL,
       EN.CPF_CNPJ, EN.INSCRICAO_ESTADUAL, EN.CODIGO_DOMICILIO_TRIBUTARIO,
       C.NOME, C.CODIGO_GIA, ES.CODIGO_UF_GIA,
       V.VALOR_REDUCAO_BASE_CALCULO, V.VALOR_SEGURO, NVL(CP.REGISTRO_51, 1), CP.INCIDE_IPI
  FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
  LEFT JOIN OBRIX_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = V.ID_ENTIDADE
  LEFT JOIN OBRIX_FIN.CIDADE C ON C.ID_CIDADE = EN.ID_CIDADE
  LEFT JOIN OBRIX_MAT.ESTADO ES ON ES.UF = V.UF
  LEFT JOIN OBRIX_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = V.SEQUENCIAL_CATEGORIA_PEDIDO;
