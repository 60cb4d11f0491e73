/* Q_RegistroC100: one line per document of register C100 of the establishment group in the period
   (incoming by the day it enters the books, OBRIX_FIS.DATA_ENTRADA_FISCAL: its entry date, else its
   issue date, never before the issue, so DT_E_S is neither after DT_FIN nor
   before DT_DOC; outgoing by the issue day; a day of the period at any hour, as the assessment
   counts it), cancelled and denied ones included with only the fields the published layout allows
   for them, and one line per NF-e and NFC-e number the establishment voided in the period
   (situation "05": operation, issuer, model, situation, series and number only, no key and no
   document, so no child line). Denied documents (situation "04") and voided numbers are written
   only for a period that still admits those situations (:admite_cod_sit_04_05, the layout profile's
   rule by period). The documents are read among the run's (OBRIX_FIS.TEMP_EFD_NOTA: the
   companies' documents issued or entered in the period; an incoming one is taken when the day it
   enters the books falls in the period, an outgoing one when its issue date does), over NOTA_FISCAL's key:
   each document's items are summed once, over ITEM_NOTA's key in the order of the documents' keys
   (so with no sort of the items), and its header, participant's state and entry origin are read
   once per document, as the fiscal views give them (a document without items is not one of
   theirs). CHV_NFE is the key of every NF-e and NFC-e, of own issue or a third party's (Guia
   Prático 2.0.9 on, C100 field 09). IND_PGTO is the stored payment indicator; in the first half of
   2012 (:pagamento_ate_junho_2012, Guia Prático 2.0.9, field 13: [0, 1, 9] until 30/06/2012) "2"
   (other) is "9". IND_FRT is the NF-e's own freight code,
   as the published table reads it from 2012 (Guia Prático 2.0.19, C100 field 17; 9 for an NFC-e);
   before 2018 (:frete_sem_transporte_proprio, Guia Prático 2.0.22, field 17: [0, 1, 2, 9], "transporte
   próprio ... informar o código 9") the own transport of the sender or addressee (3, 4) is "9". The
   columns after VL_COFINS_ST are read by the run, not written; the last three are the order of the
   lines (TIPO_DOCUMENTO, DATA_EMISSAO, ID_NOTA_FISCAL), which the document's records read for the
   whole month follow in step. */
SELECT 'C100' REG,
       TO_CHAR(D.TIPO_DOCUMENTO) IND_OPER,
       TO_CHAR(D.EMITENTE) IND_EMIT,
       CASE WHEN D.ANULADO = 1 OR D.COD_MOD = '65' THEN ' ' ELSE NVL(TO_CHAR(D.ID_ENTIDADE), ' ') END COD_PART,
       D.COD_MOD,
       D.COD_SIT,
       NVL(SUBSTR(OBRIX.RETIRA_ESPACOS_ENTER(D.SERIE), 1, 3), ' ') SER,
       SUBSTR(D.DOCUMENTO, 1, 9) NUM_DOC,
       CASE WHEN D.COD_MOD IN ('55', '65') THEN NVL(D.CHAVE_ACESSO, ' ') ELSE ' ' END CHV_NFE,
       CASE WHEN D.ANULADO = 0 THEN D.DATA_EMISSAO END DT_DOC,
       CASE WHEN D.ANULADO = 0 THEN D.DATA_ES END DT_E_S,
       CASE WHEN D.ANULADO = 0 THEN D.VL_DOC END VL_DOC,
       CASE WHEN D.ANULADO = 1 THEN ' '
            WHEN :pagamento_ate_junho_2012 = 1 AND NVL(D.FORMA_PAGAMENTO, 0) = 2 THEN '9'
            ELSE TO_CHAR(NVL(D.FORMA_PAGAMENTO, 0)) END IND_PGTO,
       CASE WHEN D.ANULADO = 0 THEN D.DESCONTO END VL_DESC,
       DECODE(D.ANULADO, 1, ' ', '0') VL_ABAT_NT,
       CASE WHEN D.ANULADO = 0 THEN D.VL_MERC END VL_MERC,
       CASE WHEN D.ANULADO = 1 THEN ' '
            WHEN D.COD_MOD = '65' THEN '9'
            WHEN :frete_sem_transporte_proprio = 1 AND D.MODALIDADE_FRETE IN (3, 4) THEN '9'
            ELSE TO_CHAR(NVL(D.MODALIDADE_FRETE, 9)) END IND_FRT,
       CASE WHEN D.ANULADO = 0 THEN D.FRETE END VL_FRT,
       DECODE(D.ANULADO, 1, ' ', '0') VL_SEG,
       CASE WHEN D.ANULADO = 0 THEN D.OUTRAS END VL_OUT_DA,
       CASE WHEN D.ANULADO = 0 THEN D.BC_ICMS END VL_BC_ICMS,
       CASE WHEN D.ANULADO = 0 THEN D.ICMS END VL_ICMS,
       CASE WHEN D.ANULADO = 0 AND D.COD_MOD <> '65' THEN D.BC_ST END VL_BC_ICMS_ST,
       CASE WHEN D.ANULADO = 0 AND D.COD_MOD <> '65' THEN D.ST END VL_ICMS_ST,
       CASE WHEN D.ANULADO = 0 AND D.COD_MOD <> '65' THEN D.IPI END VL_IPI,
       CASE WHEN D.ANULADO = 0 AND D.COD_MOD <> '65' THEN D.PIS END VL_PIS,
       CASE WHEN D.ANULADO = 0 AND D.COD_MOD <> '65' THEN D.COFINS END VL_COFINS,
       CASE WHEN D.ANULADO = 1 OR D.COD_MOD = '65' THEN ' ' ELSE '0' END VL_PIS_ST,
       CASE WHEN D.ANULADO = 1 OR D.COD_MOD = '65' THEN ' ' ELSE '0' END VL_COFINS_ST,
       D.ID_NOTA_FISCAL,
       NVL(D.UF, ' ') UF_PARTICIPANTE,
       D.ANULADO,
       D.EMITENTE,
       D.GERAREGISTROITEM,
       D.TIPO_DOCUMENTO,
       D.DATA_EMISSAO
  FROM (SELECT X.*,
               CASE WHEN X.TIPO_DOCUMENTO = 1 THEN X.TOTAL_ITENS
                    WHEN X.ORIGEM IN ('FE', 'ES', 'DS') AND X.TOTAL_ITENS <> X.VL_DOC THEN NVL(X.TOTAL_PRODUTOS, X.VL_DOC)
                    ELSE X.VL_DOC END VL_MERC
          FROM (SELECT N.ID_NOTA_FISCAL, N.TIPO_DOCUMENTO, N.EMITENTE, N.ID_ENTIDADE,
                       CASE WHEN TRIM(N.MODELO) IN ('01', '1B', '04', '55', '65') THEN TRIM(N.MODELO) ELSE '55' END COD_MOD,
                       N.COD_SIT, N.SERIE, N.DOCUMENTO, N.CHAVE_ACESSO, N.DATA_EMISSAO,
                       CASE WHEN N.COD_SIT IN ('02', '03', '04', '05') THEN 1 ELSE 0 END ANULADO,
                       CASE WHEN N.TIPO_DOCUMENTO = 0 THEN OBRIX_FIS.DATA_ENTRADA_FISCAL(N.DATA_SAIDA_ENTRADA, N.DATA_EMISSAO)
                            ELSE N.DATA_EMISSAO END DATA_ES,
                       N.FORMA_PAGAMENTO, N.MODALIDADE_FRETE, NE.ORIGEM, N.TOTAL_PRODUTOS, EN.UF,
                       CASE WHEN T.DESONERADO = 0 THEN N.VALOR_TOTAL
                            ELSE (SELECT SUM(NVL(I.VALOR_CONTABIL, 0)) FROM OBRIX_NFE.ITEM_NOTA I
                                   WHERE I.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL) END VL_DOC,
                       T.DESCONTO, T.TOTAL_ITENS, T.FRETE, T.OUTRAS, T.BC_ICMS, T.ICMS, T.BC_ST, T.ST, T.IPI, T.PIS,
                       T.COFINS, T.GERAREGISTROITEM
                  FROM (SELECT F.ID_NOTA_FISCAL,
                               MAX(CASE WHEN F.TIPO_DOCUMENTO = 0 AND I.CST_ICMS = '090' AND I.POSSUI_REGIME_ESPECIAL = 1
                                         AND I.VALOR_DESONERACAO_ICMS > 0 THEN 1 ELSE 0 END) DESONERADO,
                               NVL(SUM(I.VALOR_DESCONTO), 0) DESCONTO, NVL(SUM(I.TOTAL_ITEM), 0) TOTAL_ITENS,
                               NVL(SUM(I.VALOR_FRETE), 0) FRETE, NVL(SUM(I.VALOR_OUTRAS_DESPESAS), 0) OUTRAS,
                               NVL(SUM(I.BASE_CALCULO_ICMS), 0) BC_ICMS, NVL(SUM(I.VALOR_ICMS), 0) ICMS,
                               NVL(SUM(I.BASE_CALCULO_ICMS_ST), 0) BC_ST,
                               NVL(SUM(CASE WHEN I.BASE_CALCULO_ICMS_ST <> 0 THEN I.VALOR_ICMS_ST END), 0) ST,
                               NVL(SUM(I.VLR_IPI_ITEM), 0) IPI,
                               NVL(SUM(CASE WHEN F.TIPO_DOCUMENTO = 0 THEN ROUND(I.VALOR_PIS, 2) ELSE I.VALOR_PIS END), 0) PIS,
                               NVL(SUM(CASE WHEN F.TIPO_DOCUMENTO = 0 THEN ROUND(I.VALOR_COFINS, 2) ELSE I.VALOR_COFINS END), 0) COFINS,
                               NVL(MAX(I.GERAREGISTROITEM), 0) GERAREGISTROITEM
                          FROM OBRIX_NFE.NOTA_FISCAL F
                          JOIN OBRIX_NFE.ITEM_NOTA I ON I.ID_NOTA_FISCAL = F.ID_NOTA_FISCAL
                         WHERE F.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O)
                           AND F.REGISTRO_EFD = 'C100'
                           AND F.COD_SIT <> '05'
                           AND (F.COD_SIT <> '04' OR :admite_cod_sit_04_05 = 1)
                           AND ((F.TIPO_DOCUMENTO = 0
                                 AND OBRIX_FIS.DATA_ENTRADA_FISCAL(F.DATA_SAIDA_ENTRADA, F.DATA_EMISSAO) >= :data_inicial
                                 AND OBRIX_FIS.DATA_ENTRADA_FISCAL(F.DATA_SAIDA_ENTRADA, F.DATA_EMISSAO) < TRUNC(:data_final) + 1)
                                OR (F.TIPO_DOCUMENTO = 1
                                    AND F.DATA_EMISSAO >= :data_inicial AND F.DATA_EMISSAO < TRUNC(:data_final) + 1))
                         GROUP BY F.ID_NOTA_FISCAL) T
                  JOIN OBRIX_NFE.NOTA_FISCAL N ON N.ID_NOTA_FISCAL = T.ID_NOTA_FISCAL
                  LEFT JOIN OBRIX_MAT.NOTA_ENTRADA NE ON NE.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL AND N.TIPO_DOCUMENTO = 0
                  LEFT JOIN OBRIX_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = N.ID_ENTIDADE
                UNION ALL
                SELECT NULL, 1, 0, NULL, U.MODELO, '05', U.SERIE, TO_CHAR(U.NUMERO), NULL, U.DATA_CRIACAO, 1,
                       U.DATA_CRIACAO, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0
                  FROM (SELECT CODIGO_EMPRESA, MODELO, SERIE, NUMERO, DATA_CRIACAO
                          FROM TABLE(OBRIX_MAT.PKG_INUTILIZACAO_NFE.PPL_INUTILIZACAO_NFE(:data_inicial, :data_final))
                        UNION ALL
                        SELECT CODIGO_EMPRESA, MODELO, SERIE, NUMERO, DATA_CRIACAO
                          FROM TABLE(OBRIX_PDV.PKG_INUTILIZACAO_NFCE.PPL_INUTILIZACAO_NFCE(:data_inicial, :data_final))) U
                 WHERE U.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND :admite_cod_sit_04_05 = 1) X) D
 ORDER BY D.TIPO_DOCUMENTO, D.DATA_EMISSAO, D.ID_NOTA_FISCAL
