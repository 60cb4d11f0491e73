-- ============================================================================
-- What the first generation of the EFD ICMS/IPI file (layout codes "002" to
-- "004") reads for its consumer-sale notes (C300 to C390), its fiscal-printer
-- sales (C400 to C490) and its communication documents (D500 to D590): the
-- switch of each of those records on the order and entry-note categories, and
-- one row per fiscal document with them.
-- ============================================================================

-- EFD_REGISTRO...: 1 when the record of that code takes the category's
-- documents: the daily summaries of model 02 notes (C300) with their cancelled
-- numbers (C310), analytic lines (C320) and items (C321); the single model 02
-- note (C350) with its items (C370) and analytic lines (C390); the
-- fiscal-printer sales (C400 and its children); the communication documents
-- (D500) with their items (D510) and analytic lines (D590); the texts of
-- record 0450 that COD_INF names; the items of an outgoing utility bill (C510);
-- the items of an outgoing transport note of model 07 (D110) with its routes
-- (D120), the freight bills of an outgoing road bill of lading (D130) and the
-- cargo it carries (D160) with the sales documents of that cargo (D162).
CREATE TABLE OBRIX_VEN.CATEGORIA_PEDIDO (
  SEQUENCIAL_CATEGORIA_PEDIDO  NUMBER(10) NOT NULL,
  EFD_REGISTROC300             NUMBER(1) DEFAULT 0,
  EFD_REGISTROC310             NUMBER(1) DEFAULT 0,
  EFD_REGISTROC320             NUMBER(1) DEFAULT 0,
  EFD_REGISTROC321             NUMBER(1) DEFAULT 0,
  EFD_REGISTROC350             NUMBER(1) DEFAULT 0,
  EFD_REGISTROC370             NUMBER(1) DEFAULT 0,
  EFD_REGISTROC390             NUMBER(1) DEFAULT 0,
  EFD_REGISTROC400             NUMBER(1) DEFAULT 0,
  EFD_REGISTROD500             NUMBER(1) DEFAULT 0,
  EFD_REGISTROD510             NUMBER(1) DEFAULT 0,
  EFD_REGISTROD590             NUMBER(1) DEFAULT 0,
  EFD_REGISTRO0450             NUMBER(1) DEFAULT 0,
  EFD_REGISTROC510             NUMBER(1) DEFAULT 0,
  EFD_REGISTROD110             NUMBER(1) DEFAULT 0,
  EFD_REGISTROD120             NUMBER(1) DEFAULT 0,
  EFD_REGISTROD130             NUMBER(1) DEFAULT 0,
  EFD_REGISTROD160             NUMBER(1) DEFAULT 0,
  EFD_REGISTROD162             NUMBER(1) DEFAULT 0,
  CONSTRAINT PK_CATEGORIA_PEDIDO PRIMARY KEY (SEQUENCIAL_CATEGORIA_PEDIDO)
);

CREATE TABLE OBRIX_MAT.CATEGORIA_NOTA_ENTRADA (
  SEQUENCIAL_CATEGORIA_ENTRADA  NUMBER(10) NOT NULL,
  EFD_REGISTROD500              NUMBER(1) DEFAULT 0,
  EFD_REGISTROD590              NUMBER(1) DEFAULT 0,
  EFD_REGISTRO0450              NUMBER(1) DEFAULT 0,
  CONSTRAINT PK_CATEGORIA_NOTA_ENTRADA PRIMARY KEY (SEQUENCIAL_CATEGORIA_ENTRADA)
);

-- One row per fiscal document of either direction (as V_EFD_NOTA_CATEGORIA)
-- with the switches above of its business side's category, its text of
-- additional information (OBSERVACOES) and, for an outgoing one, the terminal
-- its exit note names. An incoming document takes no consumer-sale or
-- fiscal-printer record: those switches exist only on the order categories.
CREATE OR REPLACE VIEW OBRIX_FIS.V_EFD_NOTA_CATEGORIA_C300_D500 AS
SELECT V.ID_NOTA_FISCAL, V.CODIGO_EMPRESA, V.TIPO_DOCUMENTO, V.EMITENTE, V.ID_ENTIDADE, V.MODELO, V.SERIE,
       V.SUBSERIE, V.DOCUMENTO, V.DATA_EMISSAO, V.DATA_SAIDA_ENTRADA, V.DATA_EFD, V.SITUACAO_NFE,
       V.VALOR_TOTAL, V.COD_SIT_NOTA, V.LIVRO_FISCAL, N.OBSERVACOES, S.SEQUENCIAL_PDV,
       NVL(CP.NOTA_COMPLEMENTO, CE.NOTA_COMPLEMENTO) NOTA_COMPLEMENTO,
       NVL(CP.EFD_REGISTROC300, 0) EFD_REGISTROC300,
       NVL(CP.EFD_REGISTROC310, 0) EFD_REGISTROC310,
       NVL(CP.EFD_REGISTROC320, 0) EFD_REGISTROC320,
       NVL(CP.EFD_REGISTROC321, 0) EFD_REGISTROC321,
       NVL(CP.EFD_REGISTROC350, 0) EFD_REGISTROC350,
       NVL(CP.EFD_REGISTROC370, 0) EFD_REGISTROC370,
       NVL(CP.EFD_REGISTROC390, 0) EFD_REGISTROC390,
       NVL(CP.EFD_REGISTROC400, 0) EFD_REGISTROC400,
       NVL(CP.EFD_REGISTROD500, CE.EFD_REGISTROD500) EFD_REGISTROD500,
       NVL(CP.EFD_REGISTROD510, 0) EFD_REGISTROD510,
       NVL(CP.EFD_REGISTROD590, CE.EFD_REGISTROD590) EFD_REGISTROD590,
       NVL(CP.EFD_REGISTRO0450, CE.EFD_REGISTRO0450) EFD_REGISTRO0450
  FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA V
  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL
  LEFT JOIN OBRIX_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL AND V.TIPO_DOCUMENTO = 1
  LEFT JOIN OBRIX_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = S.SEQUENCIAL_CATEGORIA_PEDIDO
  LEFT JOIN OBRIX_MAT.NOTA_ENTRADA E ON E.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL AND V.TIPO_DOCUMENTO = 0
  LEFT JOIN OBRIX_MAT.CATEGORIA_NOTA_ENTRADA CE ON CE.SEQUENCIAL_CATEGORIA_ENTRADA = E.SEQUENCIAL_CATEGORIA_ENTRADA;

-- The valid fiscal-printer sales of the first generation, item by item, each under its Z reduction
-- (OBRIX_FIS.V_EFD_VENDA_REDUCAO_Z): of an order category in the fiscal books that takes C400,
-- neither cancelled nor denied (the items of the totalisers, C425, and the analytic lines, C490).
CREATE OR REPLACE VIEW OBRIX_FIS.V_EFD_VENDA_C400_PRIMEIRA AS
SELECT S.*
  FROM OBRIX_FIS.V_EFD_VENDA_REDUCAO_Z S
  JOIN OBRIX_FIS.V_EFD_NOTA_CATEGORIA_C300_D500 N ON N.ID_NOTA_FISCAL = S.ID_NOTA_FISCAL
 WHERE N.LIVRO_FISCAL = 1
   AND N.EFD_REGISTROC400 = 1
   AND N.COD_SIT_NOTA NOT IN ('02', '04');

-- The freight bills of the first generation's outgoing transport documents
-- (D120, D130, D160, D162): one row per bill of a document neither cancelled
-- nor denied whose order category is in the fiscal books, with that
-- category's switches of those records, the IBGE codes of the collection and
-- delivery cities, the vehicle and the bill's values; SEQUENCIAL_NOTA_CARGA is
-- the exit note of the goods carried.
CREATE OR REPLACE VIEW OBRIX_FIS.V_EFD_FRETE_PRIMEIRA AS
SELECT N.ID_NOTA_FISCAL, TRIM(N.MODELO) MODELO, F.ID_FRETE_CTRC, F.SEQUENCIAL_NOTA_SAIDA SEQUENCIAL_NOTA_CARGA,
       F.ID_ENTIDADE_REMETENTE, F.ID_ENTIDADE_DESTINATARIO,
       LPAD(CC.CODIGO_MUNICIPIO_IBGE, 7, '0') MUNICIPIO_COLETA, LPAD(CD.CODIGO_MUNICIPIO_IBGE, 7, '0') MUNICIPIO_ENTREGA,
       SUBSTR(TRIM(F.PLACA), 1, 7) PLACA, TRIM(F.UF_PLACA) UF_PLACA,
       F.VALOR_TOTAL, F.VALOR_SEC_CAT, F.VALOR_DESPESAS, F.VALOR_PEDAGIO, F.VALOR_OUTROS,
       NVL(C.EFD_REGISTROD120, 0) EFD_REGISTROD120, NVL(C.EFD_REGISTROD130, 0) EFD_REGISTROD130,
       NVL(C.EFD_REGISTROD160, 0) EFD_REGISTROD160, NVL(C.EFD_REGISTROD162, 0) EFD_REGISTROD162
  FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA N
  JOIN OBRIX_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  JOIN OBRIX_VEN.CATEGORIA_PEDIDO C ON C.SEQUENCIAL_CATEGORIA_PEDIDO = S.SEQUENCIAL_CATEGORIA_PEDIDO
  JOIN OBRIX_PEC.FRETE_CTRC F ON F.SEQUENCIAL_NOTA_SAIDA_FRETE = S.SEQUENCIAL_NOTA_SAIDA
  LEFT JOIN OBRIX_FIN.CIDADE CC ON CC.ID_CIDADE = F.ID_CIDADE_COLETA
  LEFT JOIN OBRIX_FIN.CIDADE CD ON CD.ID_CIDADE = F.ID_CIDADE_ENTREGA
 WHERE N.TIPO_DOCUMENTO = 1
   AND N.COD_SIT_NOTA NOT IN ('02', '04')
   AND C.LIVRO_FISCAL = 1;
