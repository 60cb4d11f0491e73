-- ============================================================================
-- What the first generation of the EFD ICMS/IPI file (layout codes "002" to
-- "004", 2009 to 2011) reads beyond the base schema: the switches per record
-- of the order and entry-note categories, and one row per fiscal document with
-- its category's switches. Tables already declared elsewhere list only the
-- columns this file adds (beside their key).
-- ============================================================================

-- LIVRO_FISCAL: 1 when the category's notes enter the fiscal books.
-- NOTA_COMPLEMENTO: 1 for a category of complementary notes. EFD_REGISTRO...:
-- 1 when the record of that code takes the category's documents (the
-- participants of 0150, the items of 0200, the notes of C100 with their items
-- C170 and analytic lines C190, the bills of C500, the transport documents of
-- D100).
CREATE TABLE OBRIX_VEN.CATEGORIA_PEDIDO (
  SEQUENCIAL_CATEGORIA_PEDIDO  NUMBER(10) NOT NULL,
  LIVRO_FISCAL                 NUMBER(1) DEFAULT 1,
  NOTA_COMPLEMENTO             NUMBER(1) DEFAULT 0,
  EFD_REGISTRO0150             NUMBER(1) DEFAULT 0,
  EFD_REGISTRO0200             NUMBER(1) DEFAULT 0,
  EFD_REGISTROC100             NUMBER(1) DEFAULT 0,
  EFD_REGISTROC170             NUMBER(1) DEFAULT 0,
  EFD_REGISTROC190             NUMBER(1) DEFAULT 0,
  EFD_REGISTROC500             NUMBER(1) DEFAULT 0,
  EFD_REGISTROD100             NUMBER(1) DEFAULT 0,
  CONSTRAINT PK_CATEGORIA_PEDIDO PRIMARY KEY (SEQUENCIAL_CATEGORIA_PEDIDO)
);

CREATE TABLE OBRIX_MAT.CATEGORIA_NOTA_ENTRADA (
  SEQUENCIAL_CATEGORIA_ENTRADA  NUMBER(10) NOT NULL,
  LIVRO_FISCAL                  NUMBER(1) DEFAULT 1,
  NOTA_COMPLEMENTO              NUMBER(1) DEFAULT 0,
  EFD_REGISTRO0150              NUMBER(1) DEFAULT 0,
  EFD_REGISTRO0200              NUMBER(1) DEFAULT 0,
  EFD_REGISTROC100              NUMBER(1) DEFAULT 0,
  EFD_REGISTROC170              NUMBER(1) DEFAULT 0,
  EFD_REGISTROC190              NUMBER(1) DEFAULT 0,
  EFD_REGISTROC500              NUMBER(1) DEFAULT 0,
  EFD_REGISTROD100              NUMBER(1) DEFAULT 0,
  CONSTRAINT PK_CATEGORIA_NOTA_ENTRADA PRIMARY KEY (SEQUENCIAL_CATEGORIA_ENTRADA)
);

-- One row per fiscal document of either direction with the category of its
-- business side and that category's switches. DATA_EFD: an outgoing document's
-- issue date, an incoming one's later date of issue and entry (none when either
-- is missing). COD_SIT_NOTA: "02" cancelled, "04" denied (own issue), "06" a
-- complementary note (by its finality, or by its category), else "00".
CREATE OR REPLACE VIEW OBRIX_FIS.V_EFD_NOTA_CATEGORIA AS
SELECT N.ID_NOTA_FISCAL, N.CODIGO_EMPRESA, N.TIPO_DOCUMENTO, N.EMITENTE, N.ID_ENTIDADE, N.MODELO, N.SERIE,
       N.SUBSERIE, N.DOCUMENTO, N.CHAVE_ACESSO, N.DATA_EMISSAO, N.DATA_SAIDA_ENTRADA,
       CASE WHEN N.TIPO_DOCUMENTO = 1 THEN N.DATA_EMISSAO
            ELSE GREATEST(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) END DATA_EFD,
       N.SITUACAO_NFE, N.FINALIDADE, N.MODALIDADE_FRETE, N.FORMA_PAGAMENTO, N.VALOR_TOTAL, N.TOTAL_PRODUTOS,
       N.CODIGO_TIPO_LIGACAO, N.CODIGO_GRUPO_TENSAO,
       CASE WHEN N.SITUACAO_NFE = 'C' THEN '02'
            WHEN N.SITUACAO_NFE = 'G' AND N.EMITENTE = 0 THEN '04'
            WHEN N.FINALIDADE = 2 OR NVL(CP.NOTA_COMPLEMENTO, CE.NOTA_COMPLEMENTO) = 1 THEN '06'
            ELSE '00' END COD_SIT_NOTA,
       NVL(CP.LIVRO_FISCAL, CE.LIVRO_FISCAL) LIVRO_FISCAL,
       NVL(CP.EFD_REGISTRO0150, CE.EFD_REGISTRO0150) EFD_REGISTRO0150,
       NVL(CP.EFD_REGISTRO0200, CE.EFD_REGISTRO0200) EFD_REGISTRO0200,
       NVL(CP.EFD_REGISTROC100, CE.EFD_REGISTROC100) EFD_REGISTROC100,
       NVL(CP.EFD_REGISTROC170, CE.EFD_REGISTROC170) EFD_REGISTROC170,
       NVL(CP.EFD_REGISTROC190, CE.EFD_REGISTROC190) EFD_REGISTROC190,
       NVL(CP.EFD_REGISTROC500, CE.EFD_REGISTROC500) EFD_REGISTROC500,
       NVL(CP.EFD_REGISTROD100, CE.EFD_REGISTROD100) EFD_REGISTROD100
  FROM OBRIX_NFE.NOTA_FISCAL N
  LEFT JOIN OBRIX_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL AND N.TIPO_DOCUMENTO = 1
  LEFT JOIN OBRIX_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = S.SEQUENCIAL_CATEGORIA_PEDIDO
  LEFT JOIN OBRIX_MAT.NOTA_ENTRADA E ON E.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL AND N.TIPO_DOCUMENTO = 0
  LEFT JOIN OBRIX_MAT.CATEGORIA_NOTA_ENTRADA CE ON CE.SEQUENCIAL_CATEGORIA_ENTRADA = E.SEQUENCIAL_CATEGORIA_ENTRADA;

-- ----------------------------------------------------------------------------
-- The ICMS-ST assessment per state as the first generation writes it (E210,
-- E220 and E250): each adjustment line of a state's ST assessment with its
-- ICMS-ST code (third character "1"): the line's own code when it is one, else
-- the state's generic code by the line's history ("0" other debits, "1"
-- credit reversals, "2" other credits, "3" debit reversals, "4" deductions);
-- and per principal assessment and state the figures of E210, the other
-- credits and debits and the deductions summed from those lines, the balances
-- following from them.
-- ----------------------------------------------------------------------------
CREATE OR REPLACE VIEW OBRIX_FIS.V_EFD_AJUSTE_ST_PRIMEIRA AS
SELECT S.ID_APURACAO_ICMS, S.UF, S.ID_APURACAO_ICMS_ST, I.ID_APURACAO_ICMS_ST_ITEM,
       CASE WHEN LENGTH(TRIM(I.CODIGO_AJUSTE)) = 8 AND SUBSTR(TRIM(I.CODIGO_AJUSTE), 3, 1) = '1'
            THEN TRIM(I.CODIGO_AJUSTE)
            ELSE S.UF || '1' || CASE WHEN H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0 THEN '0'
                                     WHEN H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 1 THEN '1'
                                     WHEN H.TIPO = 'C' THEN '2'
                                     WHEN H.TIPO = 'D' THEN '3'
                                     ELSE '4' END || '9999' END COD_AJ_APUR,
       NVL(TRIM(I.OBSERVACAO), H.DESCRICAO) DESCRICAO,
       TRUNC(NVL(I.VALOR, 0), 2) VALOR
  FROM OBRIX_FIS.APURACAO_ICMS_ST S
  JOIN OBRIX_FIS.APURACAO_ICMS_ST_ITEM I ON I.ID_APURACAO_ICMS_ST = S.ID_APURACAO_ICMS_ST
  JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
 WHERE H.TIPO IN ('D', 'C', 'E')
   AND NVL(H.EXTRA_APURACAO, 0) = 0
   AND NVL(I.VALOR, 0) <> 0;

CREATE OR REPLACE VIEW OBRIX_FIS.V_EFD_APURACAO_ST_PRIMEIRA AS
SELECT X.ID_APURACAO_ICMS, X.UF, X.RET, X.DEVOL, X.SLD_ANT, X.OUT_CRED, X.OUT_DEB, X.DED, X.LINHAS,
       GREATEST(X.RET + X.OUT_DEB - X.SLD_ANT - X.DEVOL - X.OUT_CRED, 0) SLD_DEV,
       GREATEST(GREATEST(X.RET + X.OUT_DEB - X.SLD_ANT - X.DEVOL - X.OUT_CRED, 0) - X.DED, 0) RECOL,
       GREATEST(X.SLD_ANT + X.DEVOL + X.OUT_CRED - X.RET - X.OUT_DEB, 0) SLD_CRED
  FROM (SELECT A.ID_APURACAO_ICMS, A.UF, SUM(A.RET) RET, SUM(A.DEVOL) DEVOL, SUM(A.SLD_ANT) SLD_ANT,
               SUM(A.OUT_CRED) OUT_CRED, SUM(A.OUT_DEB) OUT_DEB, SUM(A.DED) DED, SUM(A.LINHAS) LINHAS
          FROM (SELECT S.ID_APURACAO_ICMS, S.UF, TRUNC(NVL(S.VALOR_SAIDA, 0), 2) RET,
                       TRUNC(NVL(S.VALOR_DEVOLUCAO_ICMS_ST, 0), 2) DEVOL,
                       TRUNC(NVL(S.SALDO_CREDOR_PERIODO_ANTERIOR, 0), 2) SLD_ANT,
                       0 OUT_CRED, 0 OUT_DEB, 0 DED, 0 LINHAS
                  FROM OBRIX_FIS.APURACAO_ICMS_ST S
                UNION ALL
                SELECT L.ID_APURACAO_ICMS, L.UF, 0, 0, 0,
                       CASE WHEN SUBSTR(L.COD_AJ_APUR, 4, 1) IN ('2', '3') THEN L.VALOR ELSE 0 END,
                       CASE WHEN SUBSTR(L.COD_AJ_APUR, 4, 1) IN ('0', '1') THEN L.VALOR ELSE 0 END,
                       CASE WHEN SUBSTR(L.COD_AJ_APUR, 4, 1) = '4' THEN L.VALOR ELSE 0 END,
                       1
                  FROM OBRIX_FIS.V_EFD_AJUSTE_ST_PRIMEIRA L) A
         GROUP BY A.ID_APURACAO_ICMS, A.UF) X;

-- The IPI adjustment lines as the first generation writes them (E530, summed
-- in E520): IND_AJ "0" a debit (another debit, or the reversal of a credit),
-- "1" a credit (another credit, or the reversal of a debit).
CREATE OR REPLACE VIEW OBRIX_FIS.V_EFD_AJUSTE_IPI_PRIMEIRA AS
SELECT I.ID_APURACAO_IPI, I.ID_APURACAO_IPI_ITEM,
       CASE WHEN (H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0) OR (H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 1)
            THEN '0' ELSE '1' END IND_AJ,
       TRUNC(NVL(I.VALOR, 0), 2) VALOR,
       TRIM(I.CODIGO_AJUSTE) COD_AJ,
       NVL(TRIM(I.OBSERVACAO), H.DESCRICAO) DESCRICAO
  FROM OBRIX_FIS.APURACAO_IPI_ITEM I
  JOIN OBRIX_FIS.HISTORICO_IPI H ON H.ID_HISTORICO_IPI = I.ID_HISTORICO_IPI
 WHERE H.TIPO IN ('C', 'D')
   AND NVL(I.VALOR, 0) <> 0;

-- The items the first generation's item lines (C170) write: of the notes of
-- C100 in the fiscal books whose category takes C170, not cancelled or denied,
-- not an NF-e of the company's own issue, with a product or material; the code
-- of the item as 0200 lists it.
CREATE OR REPLACE VIEW OBRIX_FIS.V_EFD_ITEM_C170_PRIMEIRA AS
SELECT N.CODIGO_EMPRESA, N.DATA_EFD, N.ID_NOTA_FISCAL, I.ID_ITEM_NOTA, I.CODIGO_PRODUTO, I.CODIGO_MATERIAL,
       NVL(I.CODIGO_PRODUTO, 'M' || TO_CHAR(I.CODIGO_MATERIAL)) COD_ITEM, TRIM(I.UNIDADE_MEDIDA) UNIDADE_MEDIDA,
       I.CFOP
  FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA N
  JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE N.LIVRO_FISCAL = 1 AND N.EFD_REGISTROC100 = 1 AND N.EFD_REGISTROC170 = 1
   AND N.COD_SIT_NOTA NOT IN ('02', '04')
   AND TRIM(N.MODELO) IN ('01', '1B', '04', '55')
   AND NOT (N.EMITENTE = 0 AND TRIM(N.MODELO) = '55')
   AND (I.CODIGO_PRODUTO IS NOT NULL OR I.CODIGO_MATERIAL IS NOT NULL);

-- The texts of the notes in the fiscal books, not cancelled or denied, that
-- 0450 (C110) and 0460 (C590) list: the note code (the note id's last six
-- digits, zero-padded to six, as the lines that name it write it) and the text
-- without line breaks or accents, its first 247 characters; a note without text
-- has no row.
CREATE OR REPLACE VIEW OBRIX_FIS.V_EFD_TEXTO_NOTA_PRIMEIRA AS
SELECT X.*
  FROM (SELECT N.ID_NOTA_FISCAL, N.CODIGO_EMPRESA, N.DATA_EFD, TRIM(N.MODELO) MODELO, N.EMITENTE,
               N.EFD_REGISTROC100, N.EFD_REGISTROC500,
               LPAD(TO_CHAR(MOD(N.ID_NOTA_FISCAL, 1000000)), 6, '0') CODIGO,
               SUBSTR(TRIM(OBRIX.TIRA_ACENTO(REPLACE(REPLACE(F.OBSERVACOES, CHR(13), ''), CHR(10), ''))), 1, 247) TXT
          FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA N
          JOIN OBRIX_NFE.NOTA_FISCAL F ON F.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
         WHERE N.LIVRO_FISCAL = 1
           AND N.COD_SIT_NOTA NOT IN ('02', '04')) X
 WHERE X.TXT IS NOT NULL;
