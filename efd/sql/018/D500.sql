/* Q_RegistroD500: one line per communication or telecommunication document of register D500 of
   the establishment group in the period (incoming by the later of entry and issue date, outgoing
   by issue date, not of an establishment of profile B); a cancelled or denied document keeps only
   its identification and issue date. COD_INF is the note's 0450 code when it carries
   observations; COD_CTA the highest account of its items. ID_NOTA_FISCAL is read by the run. */
SELECT 'D500' REG,
       TO_CHAR(D.TIPO_DOCUMENTO) IND_OPER,
       TO_CHAR(NVL(D.EMITENTE, DECODE(D.TIPO_DOCUMENTO, 1, 0, 1))) IND_EMIT,
       CASE WHEN D.ANULADO = 1 THEN ' ' ELSE NVL(TO_CHAR(D.ID_ENTIDADE), ' ') END COD_PART,
       D.COD_MOD,
       D.COD_SIT,
       NVL(SUBSTR(OBRIX.RETIRA_ESPACOS(D.SERIE), 1, 3), ' ') SER,
       ' ' SUB,
       SUBSTR(D.DOCUMENTO, 1, 9) NUM_DOC,
       D.DATA_EMISSAO DT_DOC,
       CASE WHEN D.ANULADO = 0 THEN D.DATA_AP END DT_A_P,
       CASE WHEN D.ANULADO = 0 THEN NVL(D.VL_DOC, 0) END VL_DOC,
       CASE WHEN D.ANULADO = 0 THEN NVL(D.DESCONTO, 0) END VL_DESC,
       CASE WHEN D.ANULADO = 0 THEN NVL(D.VL_DOC, 0) END VL_SERV,
       DECODE(D.ANULADO, 1, ' ', '0') VL_SERV_NT,
       DECODE(D.ANULADO, 1, ' ', '0') VL_TERC,
       DECODE(D.ANULADO, 1, ' ', '0') VL_DA,
       CASE WHEN D.ANULADO = 0 THEN NVL(D.BC, 0) END VL_BC_ICMS,
       CASE WHEN D.ANULADO = 0 THEN NVL(D.ICMS, 0) END VL_ICMS,
       DECODE(D.ANULADO, 1, ' ', NVL(D.COD_INF, ' ')) COD_INF,
       CASE WHEN D.ANULADO = 0 THEN NVL(D.PIS, 0) END VL_PIS,
       CASE WHEN D.ANULADO = 0 THEN NVL(D.COFINS, 0) END VL_COFINS,
       DECODE(D.ANULADO, 1, ' ', NVL(D.CONTA, ' ')) COD_CTA,
       CASE WHEN D.SITUACAO_NFE IN ('C', 'G') THEN ' ' ELSE '1' END TP_ASSINANTE,
       D.ID_NOTA_FISCAL
  FROM (SELECT X.*, CASE WHEN X.COD_SIT IN ('02', '03') THEN 1 ELSE 0 END ANULADO
          FROM (SELECT V.ID_NOTA_FISCAL, V.TIPO_DOCUMENTO, V.EMITENTE, V.ID_ENTIDADE, TRIM(V.MODELO) COD_MOD, V.COD_SIT,
                       V.SERIE, V.DOCUMENTO, V.SITUACAO_NFE, V.DATA_EMISSAO,
                       GREATEST(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO) DATA_AP, MAX(V.VALOR_TOTAL) VL_DOC,
                       SUM(TRUNC(NVL(V.VALOR_DESCONTO, 0), 2)) DESCONTO,
                       SUM(TRUNC(NVL(V.BASE_CALCULO_ICMS, 0), 2)) BC, SUM(TRUNC(NVL(V.VALOR_ICMS, 0), 2)) ICMS,
                       SUM(TRUNC(NVL(V.VALOR_PIS, 0), 2)) PIS, SUM(TRUNC(NVL(V.VALOR_COFINS, 0), 2)) COFINS,
                       CASE WHEN MAX(TRIM(V.OBSERVACOES)) IS NOT NULL
                            THEN LPAD(TO_CHAR(MOD(V.ID_NOTA_FISCAL, 1000000)), 6, '0') END COD_INF,
                       MAX(TRIM(V.CODIGO_CONTA_CONTABIL)) CONTA
                  FROM OBRIX_FIS.V_NOTA_ENTRADA_ICMS V
                 WHERE V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND TRUNC(GREATEST(V.DATA_SAIDA_ENTRADA, V.DATA_EMISSAO)) BETWEEN :data_inicial AND :data_final
                   AND V.REGISTRO_EFD = 'D500'
                   AND V.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O WHERE O.REGISTRO_EFD = 'D500')
                   AND V.COD_SIT NOT IN ('04', '05')
                 GROUP BY V.ID_NOTA_FISCAL, V.TIPO_DOCUMENTO, V.EMITENTE, V.ID_ENTIDADE, V.MODELO, V.COD_SIT, V.SERIE,
                          V.DOCUMENTO, V.SITUACAO_NFE, V.DATA_EMISSAO, V.DATA_SAIDA_ENTRADA
                UNION ALL
                SELECT V.ID_NOTA_FISCAL, V.TIPO_DOCUMENTO, V.EMITENTE, V.ID_ENTIDADE, TRIM(V.MODELO), V.COD_SIT,
                       V.SERIE, V.DOCUMENTO, V.SITUACAO_NFE, V.DATA_EMISSAO, V.DATA_SAIDA_ENTRADA, MAX(V.VALOR_TOTAL),
                       SUM(TRUNC(NVL(V.VALOR_DESCONTO, 0), 2)),
                       SUM(TRUNC(NVL(V.BASE_CALCULO_ICMS, 0), 2)), SUM(TRUNC(NVL(V.VALOR_ICMS, 0), 2)),
                       SUM(TRUNC(NVL(V.VALOR_PIS, 0), 2)), SUM(TRUNC(NVL(V.VALOR_COFINS, 0), 2)),
                       CASE WHEN MAX(TRIM(V.OBSERVACOES)) IS NOT NULL
                            THEN LPAD(TO_CHAR(MOD(V.ID_NOTA_FISCAL, 1000000)), 6, '0') END,
                       MAX(TRIM(V.CODIGO_CONTA_CONTABIL))
                  FROM OBRIX_FIS.V_NOTA_SAIDA_ICMS V
                 WHERE V.CODIGO_EMPRESA IN (SELECT NUMERO FROM OBRIX.CLAUSULA_IN WHERE CHAVE = :chave_empresas)
                   AND V.DATA_EMISSAO >= :data_inicial AND V.DATA_EMISSAO < TRUNC(:data_final) + 1
                   AND V.REGISTRO_EFD = 'D500'
                   AND V.ID_NOTA_FISCAL IN (SELECT O.ID_NOTA_FISCAL FROM OBRIX_FIS.TEMP_EFD_NOTA O WHERE O.REGISTRO_EFD = 'D500')
                   AND V.COD_SIT NOT IN ('04', '05')
                   AND :PERFIL_DO_ARQUIVO <> 'B'
                 GROUP BY V.ID_NOTA_FISCAL, V.TIPO_DOCUMENTO, V.EMITENTE, V.ID_ENTIDADE, V.MODELO, V.COD_SIT, V.SERIE,
                          V.DOCUMENTO, V.SITUACAO_NFE, V.DATA_EMISSAO, V.DATA_SAIDA_ENTRADA) X) D
 ORDER BY D.TIPO_DOCUMENTO, D.DATA_EMISSAO, D.ID_NOTA_FISCAL
