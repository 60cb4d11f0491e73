/* Q_RegistroD100 of the first generation: the transport documents (models 07, 08, 8B, 09, 10,
   11, 26, 27, 57) of the run's companies and period whose category belongs to the fiscal books
   and takes D100. A cancelled one keeps REG to NUM_DOC (Guia Prático 2.0.0 to 2.0.7, D100
   "Exceção 1"); the key only of an own cancelled CT-e and only with :chave_documento_cancelado 1
   (layout "004": "a partir de janeiro de 2011", guide 2.0.7). A denied CT-e (situation 04) and a
   voided CT-e number are no line of D100 in any of these codes: field 06 of guides 2.0.0 to 2.0.7
   admits 00, 01, 02, 03, 06, 07 and 08 alone (the "Exceção 1" of guides 2.0.3 to 2.0.7 names 04
   and 05, which the field's valid values leave out), so a denied CT-e, a document without fiscal
   effect, stays in the documents' store and the numbers the establishment voided in theirs (and
   in 1710 within a contingency run). CHV_CTE of a third party's
   CT-e only with :sem_chave_cte_terceiros 0 (guides 2.0.0 to 2.0.6, field 10: "A chave do CT-e de
   emissão de terceiros não pode ser informada"; guide 2.0.7 admits it, layout "004"); TP_CT-e of
   every live CT-e with its key stored, of either issuer, also where the key itself is not written
   (guides 2.0.0 to 2.0.7, field 13: "informar o tipo de CT-e quando o modelo do documento for
   57"). DT_A_P is never before DT_DOC (field 12): the later of the
   acquisition or service date and the issue date; an acquisition's is within the period (the day
   that puts it there), a service's is left empty when it falls after the period. IND_FRT by the
   published table of the period (until 2011: 0 third parties, 1 the issuer, 2 the addressee, 9 no
   freight) from the document's freight mode. A document's totals are summed over its items among the
   run's documents of these models (OBRIX_FIS.TEMP_EFD_NOTA), not over every item of the month;
   those documents (D) are picked once by NOTA_FISCAL's key, so that the category view and the
   items are read only for them. The columns after COD_CTA are read by the run, not
   written; NOTA_TIPO to NOTA_DOCUMENTO with ID_NOTA_FISCAL are the order of the lines, which the
   document's records, read once for the month, follow in step. */
WITH D AS (SELECT F.ID_NOTA_FISCAL FROM OBRIX_FIS.V_EFD_NOTA_MODELO_PRIMEIRA F
            WHERE F.MODELO IN ('07', '08', '8B', '09', '10', '11', '26', '27', '57'))
SELECT 'D100' REG,
       TO_CHAR(N.TIPO_DOCUMENTO) IND_OPER,
       TO_CHAR(N.EMITENTE) IND_EMIT,
       CASE WHEN N.CANCELADA = 1 THEN ' ' ELSE TO_CHAR(N.ID_ENTIDADE) END COD_PART,
       TRIM(N.MODELO) COD_MOD,
       N.COD_SIT_NOTA COD_SIT,
       NVL(TRIM(N.SERIE), ' ') SER,
       NVL(TRIM(N.SUBSERIE), ' ') SUB,
       TO_CHAR(TO_NUMBER(OBRIX.SO_NUMERO(N.DOCUMENTO))) NUM_DOC,
       CASE WHEN TRIM(N.MODELO) = '57'
             AND (N.CANCELADA = 0 OR (N.COD_SIT_NOTA = '02' AND N.EMITENTE = 0 AND :chave_documento_cancelado = 1))
             AND (N.EMITENTE = 0 OR :sem_chave_cte_terceiros = 0)
            THEN NVL(TRIM(N.CHAVE_ACESSO), ' ') ELSE ' ' END CHV_CTE,
       CASE WHEN N.CANCELADA = 0 THEN N.DATA_EMISSAO END DT_DOC,
       CASE WHEN N.CANCELADA = 1 THEN NULL
            WHEN N.TIPO_DOCUMENTO = 1 AND N.DATA_SAIDA_ENTRADA >= TRUNC(:data_final) + 1 THEN NULL
            ELSE N.DATA_AP END DT_A_P,
       CASE WHEN N.CANCELADA = 0 AND TRIM(N.MODELO) = '57' AND TRIM(N.CHAVE_ACESSO) IS NOT NULL
            THEN DECODE(N.COD_SIT_NOTA, '06', '1', '0') ELSE ' ' END TP_CTE,
       ' ' CHV_CTE_REF,
       CASE WHEN N.CANCELADA = 0 THEN NVL(N.VALOR_TOTAL, 0) END VL_DOC,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.DESCONTO, 0) END VL_DESC,
       CASE WHEN N.CANCELADA = 1 THEN ' ' ELSE DECODE(N.MODALIDADE_FRETE, 0, '1', 1, '2', 2, '0', '9') END IND_FRT,
       CASE WHEN N.CANCELADA = 0 THEN NVL(N.VALOR_TOTAL, 0) END VL_SERV,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.BASE_ICMS, 0) END VL_BC_ICMS,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.ICMS, 0) END VL_ICMS,
       CASE WHEN N.CANCELADA = 0 THEN NVL(T.NAO_TRIBUTADO, 0) END VL_NT,
       ' ' COD_INF,
       ' ' COD_CTA,
       N.ID_NOTA_FISCAL,
       N.CANCELADA,
       N.TIPO_DOCUMENTO NOTA_TIPO,
       N.EMITENTE NOTA_EMITENTE,
       N.ID_ENTIDADE NOTA_ENTIDADE,
       TRIM(N.MODELO) NOTA_MODELO,
       N.SERIE NOTA_SERIE,
       N.DOCUMENTO NOTA_DOCUMENTO
  FROM (SELECT V.ID_NOTA_FISCAL, V.TIPO_DOCUMENTO, V.EMITENTE, V.ID_ENTIDADE, V.MODELO, V.COD_SIT_NOTA, V.SERIE,
               V.SUBSERIE, V.DOCUMENTO, V.CHAVE_ACESSO, V.DATA_EMISSAO, V.DATA_SAIDA_ENTRADA, V.VALOR_TOTAL,
               V.MODALIDADE_FRETE, OBRIX_FIS.DATA_ENTRADA_FISCAL(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) DATA_AP,
               CASE WHEN V.COD_SIT_NOTA = '02' THEN 1 ELSE 0 END CANCELADA
          FROM OBRIX_FIS.V_EFD_NOTA_CATEGORIA V
         WHERE V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
           AND V.ID_NOTA_FISCAL IN (SELECT D.ID_NOTA_FISCAL FROM D)
           AND V.DATA_EFD >= :data_inicial AND V.DATA_EFD < TRUNC(:data_final) + 1
           AND V.LIVRO_FISCAL = 1
           AND V.EFD_REGISTROD100 = 1
           AND V.COD_SIT_NOTA <> '04'
           AND TRIM(V.MODELO) IN ('07', '08', '8B', '09', '10', '11', '26', '27', '57')
           ) N
  LEFT JOIN (SELECT I.ID_NOTA_FISCAL, SUM(NVL(I.VALOR_DESCONTO, 0)) DESCONTO,
                    SUM(NVL(I.BASE_CALCULO_ICMS, 0)) BASE_ICMS, SUM(NVL(I.VALOR_ICMS, 0)) ICMS,
                    SUM(NVL(I.VALOR_ICMS_ISENTAS, 0) + NVL(I.VALOR_ICMS_OUTRAS, 0)) NAO_TRIBUTADO
               FROM OBRIX_NFE.ITEM_NOTA I
              WHERE I.ID_NOTA_FISCAL IN (SELECT D.ID_NOTA_FISCAL FROM D)
              GROUP BY I.ID_NOTA_FISCAL) T ON T.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL
 ORDER BY N.TIPO_DOCUMENTO, N.EMITENTE, N.ID_ENTIDADE, TRIM(N.MODELO), N.SERIE, N.DOCUMENTO, N.ID_NOTA_FISCAL
