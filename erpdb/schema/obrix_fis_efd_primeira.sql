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
-- D100, the municipal values of 1400).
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
  EFD_REGISTRO1400             NUMBER(1) DEFAULT 0,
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
  EFD_REGISTRO1400              NUMBER(1) DEFAULT 0,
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
            ELSE OBRIX_FIS.DATA_ENTRADA_FISCAL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO) END DATA_EFD,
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
       NVL(CP.EFD_REGISTROD100, CE.EFD_REGISTROD100) EFD_REGISTROD100,
       NVL(CP.EFD_REGISTRO1400, CE.EFD_REGISTRO1400) EFD_REGISTRO1400
  FROM OBRIX_NFE.NOTA_FISCAL N
  LEFT JOIN OBRIX_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL AND N.TIPO_DOCUMENTO = 1
  LEFT JOIN OBRIX_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = S.SEQUENCIAL_CATEGORIA_PEDIDO
  LEFT JOIN OBRIX_MAT.NOTA_ENTRADA E ON E.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL AND N.TIPO_DOCUMENTO = 0
  LEFT JOIN OBRIX_MAT.CATEGORIA_NOTA_ENTRADA CE ON CE.SEQUENCIAL_CATEGORIA_ENTRADA = E.SEQUENCIAL_CATEGORIA_ENTRADA;

-- The values of Mato Grosso's municipal value added (register 1400 of layout
-- "004") per document: the items of the purchases from producers (origin "FE")
-- registered "ISENTO" in MT, neither cancelled nor denied, by the producer's
-- municipality, coded as 0200 lists them; and each outgoing freight note, not
-- cancelled, whose freight bill collects in a city of MT, as the service
-- "SERVICO TRANSPORTE" (unit "UN", item type "09", genre "00") by that city,
-- its total once. Both of a category in the fiscal books that takes 1400.
-- It holds the run's documents only (OBRIX_FIS.TEMP_EFD_NOTA: a document
-- dated in the period was issued or entered in it): the purchases are read
-- from the run's incoming documents, not from every note of the companies.
CREATE OR REPLACE VIEW OBRIX_FIS.V_EFD_VALOR_1400_PRIMEIRA AS
SELECT N.CODIGO_EMPRESA, N.DATA_EFD, N.ID_NOTA_FISCAL,
       NVL(I.CODIGO_PRODUTO, 'M' || TO_CHAR(I.CODIGO_MATERIAL)) COD_ITEM, I.CODIGO_PRODUTO, I.CODIGO_MATERIAL,
       I.DESCRICAO, TRIM(I.UNIDADE_MEDIDA) UNIDADE_MEDIDA, I.NCM, CAST(NULL AS VARCHAR2(2)) TIPO_ITEM,
       CAST(NULL AS VARCHAR2(2)) COD_GEN, C.CODIGO_MUNICIPIO_IBGE MUNICIPIO, NVL(I.TOTAL_ITEM, 0) VALOR
  FROM OBRIX_FIS.TEMP_EFD_NOTA O
  JOIN OBRIX_FIS.V_EFD_NOTA_CATEGORIA N ON N.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
  JOIN OBRIX_MAT.NOTA_ENTRADA E ON E.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  JOIN OBRIX_VEN.ENTIDADE P ON P.ID_ENTIDADE = N.ID_ENTIDADE
  JOIN OBRIX_FIN.CIDADE C ON C.ID_CIDADE = P.ID_CIDADE
  JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 WHERE O.TIPO_DOCUMENTO = 0
   AND N.TIPO_DOCUMENTO = 0
   AND E.ORIGEM = 'FE'
   AND N.LIVRO_FISCAL = 1 AND N.EFD_REGISTRO1400 = 1
   AND N.COD_SIT_NOTA NOT IN ('02', '04')
   AND UPPER(TRIM(P.INSCRICAO_ESTADUAL)) = 'ISENTO'
   AND P.UF = 'MT'
   AND (I.CODIGO_PRODUTO IS NOT NULL OR I.CODIGO_MATERIAL IS NOT NULL)
UNION ALL
SELECT N.CODIGO_EMPRESA, N.DATA_EFD, N.ID_NOTA_FISCAL, 'SERVICO TRANSPORTE', NULL, NULL, 'SERVICO TRANSPORTE', 'UN',
       NULL, '09', '00', F.MUNICIPIO, NVL(N.VALOR_TOTAL, 0)
  FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA N
  JOIN OBRIX_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
  JOIN (SELECT FC.SEQUENCIAL_NOTA_SAIDA_FRETE, MIN(C.CODIGO_MUNICIPIO_IBGE) MUNICIPIO
          FROM OBRIX_PEC.FRETE_CTRC FC
          JOIN OBRIX_FIN.CIDADE C ON C.ID_CIDADE = FC.ID_CIDADE_COLETA
         WHERE C.UF = 'MT'
         GROUP BY FC.SEQUENCIAL_NOTA_SAIDA_FRETE) F ON F.SEQUENCIAL_NOTA_SAIDA_FRETE = S.SEQUENCIAL_NOTA_SAIDA
 WHERE N.TIPO_DOCUMENTO = 1
   AND N.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O)
   AND NVL(N.SITUACAO_NFE, 'A') <> 'C'
   AND N.LIVRO_FISCAL = 1 AND N.EFD_REGISTRO1400 = 1;

-- The run's documents (OBRIX_FIS.TEMP_EFD_NOTA) with their model, trimmed, and
-- observations, read by NOTA_FISCAL's key: the records of a few models (C300
-- to D500, 0450, the collection passes) pick their notes here before they read
-- the category views or the items.
CREATE OR REPLACE VIEW OBRIX_FIS.V_EFD_NOTA_MODELO_PRIMEIRA AS
SELECT O.ID_NOTA_FISCAL, O.TIPO_DOCUMENTO, TRIM(F.MODELO) MODELO, F.OBSERVACOES
  FROM OBRIX_FIS.TEMP_EFD_NOTA O
  JOIN OBRIX_NFE.NOTA_FISCAL F ON F.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL;

-- The run's exits (OBRIX_FIS.TEMP_EFD_NOTA) with the switches of the order
-- category their exit note names, for the records only some categories take
-- (C176, the check of fiscal-printer sales without equipment): they pick their
-- exits here before reading a note or its items.
CREATE OR REPLACE VIEW OBRIX_FIS.V_EFD_SAIDA_CATEGORIA_PRIMEIRA AS
SELECT O.ID_NOTA_FISCAL, CC.EFD_REGISTROC176, CC.EFD_REGISTROC400
  FROM OBRIX_FIS.TEMP_EFD_NOTA O
  JOIN OBRIX_MAT.NOTA_SAIDA SC ON SC.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
  JOIN OBRIX_VEN.CATEGORIA_PEDIDO CC ON CC.SEQUENCIAL_CATEGORIA_PEDIDO = SC.SEQUENCIAL_CATEGORIA_PEDIDO
 WHERE O.TIPO_DOCUMENTO = 1;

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

-- ----------------------------------------------------------------------------
-- The own-operations ICMS assessment as the first generation writes it (E110,
-- E111 and E116). Each adjustment line of a principal assessment reported in
-- the EFD (EFD_GIA 1) with its own-operations code (third character "0"): the
-- line's own code when it is one, else the company state's generic code by the
-- line's history (NATUREZA: "0" other debits, "1" credit reversals, "2" other
-- credits, "3" debit reversals, "4" deductions, "5" special debits, a debit
-- paid outside the assessment); a line whose history gives none (a transfer, a
-- reversed deduction) has no code, so no E111 can carry it: the run lists it.
-- ----------------------------------------------------------------------------
CREATE OR REPLACE VIEW OBRIX_FIS.V_EFD_LINHA_AJUSTE_PRIMEIRA AS
SELECT L.ID_APURACAO_ICMS, L.ID_APURACAO_ICMS_ITEM, L.ID_HISTORICO_ICMS, L.NATUREZA,
       CASE WHEN LENGTH(L.CODIGO) = 8 AND SUBSTR(L.CODIGO, 3, 1) = '0'
                 AND SUBSTR(L.CODIGO, 4, 1) IN ('0', '1', '2', '3', '4', '5') THEN L.CODIGO
            WHEN L.NATUREZA IS NOT NULL THEN L.UF || '0' || L.NATUREZA || '9999' END COD_AJ_APUR,
       L.DESCRICAO, L.VALOR
  FROM (SELECT A.ID_APURACAO_ICMS, I.ID_APURACAO_ICMS_ITEM, I.ID_HISTORICO_ICMS, TRIM(I.CODIGO_AJUSTE) CODIGO,
               E.UF,
               CASE WHEN H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0 AND NVL(H.EXTRA_APURACAO, 0) = 1 THEN '5'
                    WHEN H.TIPO = 'D' AND NVL(H.ESTORNO, 0) = 0 THEN '0'
                    WHEN H.TIPO = 'C' AND NVL(H.ESTORNO, 0) = 1 THEN '1'
                    WHEN H.TIPO = 'C' THEN '2'
                    WHEN H.TIPO = 'D' THEN '3'
                    WHEN H.TIPO = 'E' AND NVL(H.ESTORNO, 0) = 0 THEN '4' END NATUREZA,
               NVL(TRIM(I.OBSERVACAO), H.DESCRICAO) DESCRICAO,
               TRUNC(NVL(I.VALOR, 0), 2) VALOR
          FROM OBRIX_FIS.APURACAO_ICMS A
          JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA
          JOIN OBRIX_FIS.APURACAO_ICMS_ITEM I ON I.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS
          JOIN OBRIX_FIS.HISTORICO_ICMS H ON H.ID_HISTORICO_ICMS = I.ID_HISTORICO_ICMS
         WHERE A.TIPO = 'P'
           AND NVL(H.EFD_GIA, 0) = 1
           AND NVL(I.VALOR, 0) <> 0) L;

-- The E111 lines of a principal assessment: the lines with a code, and the
-- credit reversals, debit reversals and deductions the closed assessment
-- stored beyond the lines of that history (ESTORNO_CREDITO, ESTORNO_DEBITO,
-- DEDUCAO), one line each under the state's generic code, so that E110
-- carries the closed figures and its E111 lines discriminate all of them.
-- ID_APURACAO_ICMS_ITEM is empty on those.
CREATE OR REPLACE VIEW OBRIX_FIS.V_EFD_AJUSTE_PRIMEIRA AS
SELECT L.ID_APURACAO_ICMS, L.ID_APURACAO_ICMS_ITEM, L.COD_AJ_APUR, L.DESCRICAO, L.VALOR
  FROM OBRIX_FIS.V_EFD_LINHA_AJUSTE_PRIMEIRA L
 WHERE L.COD_AJ_APUR IS NOT NULL
UNION ALL
SELECT X.ID_APURACAO_ICMS, NULL, X.UF || '0' || X.NATUREZA || '9999', X.DESCRICAO, X.ARMAZENADO - X.LINHAS
  FROM (SELECT A.ID_APURACAO_ICMS, E.UF, K.NATUREZA, K.DESCRICAO,
               TRUNC(DECODE(K.NATUREZA, '1', NVL(A.ESTORNO_CREDITO, 0), '3', NVL(A.ESTORNO_DEBITO, 0),
                            NVL(A.DEDUCAO, 0)), 2) ARMAZENADO,
               NVL((SELECT SUM(L.VALOR) FROM OBRIX_FIS.V_EFD_LINHA_AJUSTE_PRIMEIRA L
                     WHERE L.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS AND L.NATUREZA = K.NATUREZA), 0) LINHAS
          FROM OBRIX_FIS.APURACAO_ICMS A
          JOIN OBRIX_FIS.EMPRESA E ON E.CODIGO_EMPRESA = A.CODIGO_EMPRESA
          JOIN (SELECT '1' NATUREZA, 'Estorno de créditos da apuração' DESCRICAO FROM DUAL
                UNION ALL
                SELECT '3', 'Estorno de débitos da apuração' FROM DUAL
                UNION ALL
                SELECT '4', 'Deduções do imposto apurado' FROM DUAL) K ON 1 = 1
         WHERE A.TIPO = 'P') X
 WHERE X.ARMAZENADO - X.LINHAS > 0;

-- The items of the cattle case of layout "004" among the notes of the run
-- (OBRIX_FIS.TEMP_EFD_NOTA) that C190 analyses: cattle bought from another
-- state for industrialization (CFOP 2101, CST 000) on an entry of the entry
-- form (origin "FE") at a company whose livestock parameters keep the
-- producers' tax out of the books (IMPRIME_IMPOSTO_LIVROS 0), with the ICMS
-- of the note that the analytic lines leave out. Only the run's entries are
-- looked up in the notes' categories.
CREATE OR REPLACE VIEW OBRIX_FIS.V_EFD_GADO_SEM_ICMS_PRIMEIRA AS
SELECT I.ID_NOTA_FISCAL, I.ID_ITEM_NOTA, NVL(I.VALOR_ICMS, 0) VALOR_ICMS
  FROM OBRIX_FIS.TEMP_EFD_NOTA O
  JOIN OBRIX_FIS.V_EFD_NOTA_CATEGORIA V ON V.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
  JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL
  JOIN OBRIX_MAT.NOTA_ENTRADA E ON E.ID_NOTA_FISCAL = V.ID_NOTA_FISCAL
  JOIN OBRIX_PEC.PARAMETROS P ON P.CODIGO_EMPRESA = V.CODIGO_EMPRESA
 WHERE O.TIPO_DOCUMENTO = 0 AND V.TIPO_DOCUMENTO = 0
   AND V.LIVRO_FISCAL = 1 AND V.EFD_REGISTROC100 = 1 AND V.EFD_REGISTROC190 = 1
   AND V.COD_SIT_NOTA NOT IN ('02', '04')
   AND TRIM(V.MODELO) IN ('01', '1B', '04', '55')
   AND E.ORIGEM = 'FE'
   AND P.IMPRIME_IMPOSTO_LIVROS = 0
   AND I.CFOP = 2101
   AND NVL(LPAD(TRIM(I.CST_ICMS), 3, '0'), '090') = '000';

-- The figures of E110 per principal assessment: the debits and credits by
-- documents and the credit brought forward as the assessment stored them, the
-- adjustments as the E111 lines above by their code's fourth character, and
-- the balances by the guide's formulas (a deduction never raises the credit
-- carried forward). The inner select is DISTINCT (one row per assessment
-- either way) so that the database sums each adjustment figure once, not
-- again in every balance that uses it.
CREATE OR REPLACE VIEW OBRIX_FIS.V_EFD_APURACAO_PRIMEIRA AS
SELECT X.ID_APURACAO_ICMS, X.DEB, X.AJ_DEB, X.EST_CRED, X.CRED, X.AJ_CRED, X.EST_DEB, X.SLD_ANT, X.DED, X.DEB_ESP,
       ROUND(GREATEST(X.DEB + X.AJ_DEB + X.EST_CRED - X.CRED - X.AJ_CRED - X.EST_DEB - X.SLD_ANT, 0), 2) SLD_APURADO,
       ROUND(GREATEST(GREATEST(X.DEB + X.AJ_DEB + X.EST_CRED - X.CRED - X.AJ_CRED - X.EST_DEB - X.SLD_ANT, 0)
                      - X.DED, 0), 2) RECOLHER,
       ROUND(GREATEST(X.CRED + X.AJ_CRED + X.EST_DEB + X.SLD_ANT - X.DEB - X.AJ_DEB - X.EST_CRED, 0), 2) SLD_CREDOR
  FROM (SELECT DISTINCT A.ID_APURACAO_ICMS,
               TRUNC(NVL(A.VALOR_SAIDA, 0), 2) DEB,
               TRUNC(NVL(A.VALOR_ENTRADA, 0), 2) CRED,
               TRUNC(NVL(A.SALDO_CREDOR_PERIODO_ANTERIOR, 0), 2) SLD_ANT,
               NVL((SELECT SUM(CASE WHEN SUBSTR(J.COD_AJ_APUR, 4, 1) = '0' THEN J.VALOR END)
                      FROM OBRIX_FIS.V_EFD_AJUSTE_PRIMEIRA J WHERE J.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS), 0) AJ_DEB,
               NVL((SELECT SUM(CASE WHEN SUBSTR(J.COD_AJ_APUR, 4, 1) = '1' THEN J.VALOR END)
                      FROM OBRIX_FIS.V_EFD_AJUSTE_PRIMEIRA J WHERE J.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS), 0) EST_CRED,
               NVL((SELECT SUM(CASE WHEN SUBSTR(J.COD_AJ_APUR, 4, 1) = '2' THEN J.VALOR END)
                      FROM OBRIX_FIS.V_EFD_AJUSTE_PRIMEIRA J WHERE J.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS), 0) AJ_CRED,
               NVL((SELECT SUM(CASE WHEN SUBSTR(J.COD_AJ_APUR, 4, 1) = '3' THEN J.VALOR END)
                      FROM OBRIX_FIS.V_EFD_AJUSTE_PRIMEIRA J WHERE J.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS), 0) EST_DEB,
               NVL((SELECT SUM(CASE WHEN SUBSTR(J.COD_AJ_APUR, 4, 1) = '4' THEN J.VALOR END)
                      FROM OBRIX_FIS.V_EFD_AJUSTE_PRIMEIRA J WHERE J.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS), 0) DED,
               NVL((SELECT SUM(CASE WHEN SUBSTR(J.COD_AJ_APUR, 4, 1) = '5' THEN J.VALOR END)
                      FROM OBRIX_FIS.V_EFD_AJUSTE_PRIMEIRA J WHERE J.ID_APURACAO_ICMS = A.ID_APURACAO_ICMS), 0) DEB_ESP
          FROM OBRIX_FIS.APURACAO_ICMS A
         WHERE A.TIPO = 'P') X;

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
-- of the item as 0200 lists it, and the note line's own unit (as stored,
-- untrimmed), description and NCM, so that a reader takes the item line once.
CREATE OR REPLACE VIEW OBRIX_FIS.V_EFD_ITEM_C170_PRIMEIRA AS
SELECT N.CODIGO_EMPRESA, N.DATA_EFD, N.ID_NOTA_FISCAL, I.ID_ITEM_NOTA, I.CODIGO_PRODUTO, I.CODIGO_MATERIAL,
       NVL(I.CODIGO_PRODUTO, 'M' || TO_CHAR(I.CODIGO_MATERIAL)) COD_ITEM, I.UNIDADE_MEDIDA, I.DESCRICAO, I.NCM,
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

-- The book observations of the run's notes (OBRIX_FIS.TEMP_EFD_NOTA) that the
-- first generation's C100 writes live (in the fiscal books, taking C100, models
-- 01, 1B, 04 and 55, neither cancelled nor denied), which its C195 lines write
-- and its 0460 lists: the code "L" and the observation id's last five digits
-- (a namespace of its own beside the note codes of the texts 0460 lists for the
-- analytic records), the text without line breaks, its first 247 characters,
-- and the observation's place among the note's (ORDEM_OBS: the first carries
-- the note's adjustments, C197). ORDEM is the note's place in C100's order; a
-- reader binds its companies and period on CODIGO_EMPRESA and DATA_EFD. The
-- run's notes with observations are found first, through the observations'
-- index, so that the category view is read only for them.
CREATE OR REPLACE VIEW OBRIX_FIS.V_EFD_OBSERVACAO_PRIMEIRA AS
SELECT O.ORDEM, N.ID_NOTA_FISCAL, N.CODIGO_EMPRESA, N.DATA_EFD, L.ID_OBSERVACAO_LIVRO,
       'L' || LPAD(TO_CHAR(MOD(L.ID_OBSERVACAO_LIVRO, 100000)), 5, '0') COD_OBS,
       SUBSTR(TRIM(REPLACE(REPLACE(L.DESCRICAO, CHR(13), ' '), CHR(10), ' ')), 1, 247) TXT,
       ROW_NUMBER() OVER (PARTITION BY N.ID_NOTA_FISCAL ORDER BY L.ID_OBSERVACAO_LIVRO) ORDEM_OBS
  FROM OBRIX_FIS.TEMP_EFD_NOTA O
  JOIN OBRIX_FIS.OBSERVACAO_LIVRO L ON L.ID_NOTA_FISCAL = O.ID_NOTA_FISCAL
  JOIN OBRIX_FIS.V_EFD_NOTA_CATEGORIA N ON N.ID_NOTA_FISCAL = L.ID_NOTA_FISCAL
 WHERE N.LIVRO_FISCAL = 1
   AND N.EFD_REGISTROC100 = 1
   AND TRIM(N.MODELO) IN ('01', '1B', '04', '55')
   AND N.COD_SIT_NOTA NOT IN ('02', '04')
   AND TRIM(L.DESCRICAO) IS NOT NULL;

-- The records under a C100 note in the first generation: one row per fiscal document with the
-- business side's origin ("FE", "ES", "DS" incoming; "V", "M", "F" outgoing) and its category's
-- switches of C110 to C176 (the import switch of an entry category in IMPORTACAO).
CREATE OR REPLACE VIEW OBRIX_FIS.V_EFD_NOTA_REGISTROS_C AS
SELECT N.ID_NOTA_FISCAL, N.CODIGO_EMPRESA, N.TIPO_DOCUMENTO, N.EMITENTE, TRIM(N.MODELO) MODELO,
       NVL(S.ORIGEM, E.ORIGEM) ORIGEM, S.SEQUENCIAL_NOTA_SAIDA, S.SEQUENCIAL_PEDIDO, E.SEQUENCIAL_NOTA_ENTRADA,
       NVL(CE.IMPORTACAO, 0) IMPORTACAO, E.TIPO_DI, E.NUMERO_DI, E.NUMERO_ACDRAW,
       NVL(NVL(CP.EFD_REGISTROC110, CE.EFD_REGISTROC110), 0) EFD_REGISTROC110,
       NVL(NVL(CP.EFD_REGISTROC113, CE.EFD_REGISTROC113), 0) EFD_REGISTROC113,
       NVL(NVL(CP.EFD_REGISTROC114, CE.EFD_REGISTROC114), 0) EFD_REGISTROC114,
       NVL(NVL(CP.EFD_REGISTROC115, CE.EFD_REGISTROC115), 0) EFD_REGISTROC115,
       NVL(NVL(CP.EFD_REGISTROC120, CE.EFD_REGISTROC120), 0) EFD_REGISTROC120,
       NVL(NVL(CP.EFD_REGISTROC130, CE.EFD_REGISTROC130), 0) EFD_REGISTROC130,
       NVL(NVL(CP.EFD_REGISTROC140, CE.EFD_REGISTROC140), 0) EFD_REGISTROC140,
       NVL(NVL(CP.EFD_REGISTROC141, CE.EFD_REGISTROC141), 0) EFD_REGISTROC141,
       NVL(NVL(CP.EFD_REGISTROC160, CE.EFD_REGISTROC160), 0) EFD_REGISTROC160,
       NVL(NVL(CP.EFD_REGISTROC172, CE.EFD_REGISTROC172), 0) EFD_REGISTROC172,
       NVL(NVL(CP.EFD_REGISTROC176, CE.EFD_REGISTROC176), 0) EFD_REGISTROC176
  FROM OBRIX_NFE.NOTA_FISCAL N
  LEFT JOIN OBRIX_MAT.NOTA_SAIDA S ON S.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL AND N.TIPO_DOCUMENTO = 1
  LEFT JOIN OBRIX_VEN.CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = S.SEQUENCIAL_CATEGORIA_PEDIDO
  LEFT JOIN OBRIX_MAT.NOTA_ENTRADA E ON E.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL AND N.TIPO_DOCUMENTO = 0
  LEFT JOIN OBRIX_MAT.CATEGORIA_NOTA_ENTRADA CE ON CE.SEQUENCIAL_CATEGORIA_ENTRADA = E.SEQUENCIAL_CATEGORIA_ENTRADA;
